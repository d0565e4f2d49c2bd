// Registers the interface components (rectangles, canvases, faders, images, labels and the
// controls) and their stored fields with the data registry, so templates and scenes can
// describe whole screens. Sprite names are checked against the built-in shapes and the sprite
// files of the asset folders, whose faults the validator reports.
#pragma once

namespace encore {

class DataRegistry;

void RegisterUiData(DataRegistry& registry);

} // namespace encore
