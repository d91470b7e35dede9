// The number of goods kinds the shop sells. Kinds are numbered 0 .. kGoodsKinds - 1 (the
// containers' `myID`); the design's A, B and C fields are kinds 0, 1 and 2.
#pragma once

namespace cs {

inline constexpr int kGoodsKinds = 3;

}  // namespace cs
