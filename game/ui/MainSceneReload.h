// The reload of the main scene that ends a run and starts the next one: asked for by the
// windows, the developer menus, the launch and the headless driver.
#pragma once

namespace encore {

/// Saves the record, shows the loading overlay over 0.3 s, then raises RestartMainScene and
/// loads "Main" afresh. Without a loading overlay the restart happens at once.
void ReloadMainScene();

} // namespace encore
