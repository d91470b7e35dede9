// The one place the navigation code includes the path-finding library's headers.
//
// Its headers are older C++ and do not pass our warning set; marking this wrapper as a system
// header silences them without loosening the flags for our own code. Only the navigation
// sources include it: public headers of the engine keep these types behind a pimpl, so game
// code never sees them.
#pragma once
#pragma GCC system_header

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>
