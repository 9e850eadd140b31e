#include "services/map_nav_mesh.h"

namespace stage {

STAGE_COMPONENT(MapNavMesh);

}  // namespace stage
