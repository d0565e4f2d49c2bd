// Registers the course objects (items, doors, rivals and supporters, coins and diamonds,
// scenery props, the dead zone) with their enumerations and data structs.
#pragma once

namespace encore {

class DataRegistry;

void RegisterCourseComponents(DataRegistry& registry);

} // namespace encore
