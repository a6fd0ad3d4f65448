#include "publish/WWWServer.h"

TServerList ServerList;
TISPList ISPList;
