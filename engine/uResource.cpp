#include "engine/uResource.h"

TResourceList ResourceList;
