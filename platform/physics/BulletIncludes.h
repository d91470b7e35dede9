// BulletIncludes: the one place the engine layer includes the collision library's headers.
//
// Those headers do not build cleanly under our warning flags (-Wall -Wextra -Wpedantic with
// -Werror), so this wrapper marks itself as a system header: the compiler then treats everything
// it pulls in as third-party code. Only platform/physics sources (and the physics benchmark)
// include it; public physics headers never do, so game code never sees the library's types.
#pragma once
#pragma GCC system_header

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btAlignedAllocator.h>
