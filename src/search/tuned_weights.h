// The piece-square weights of the ordinary game, made by `velmora-cli tune fit`
// (scripts/tune-evaluation.sh remakes them); do not edit by hand.
// The hand-made weights the first fit starts from: the man square bonus
// + 200 and the king square bonus + 500 in every stage.
#pragma once

#include <array>

namespace velmora::tuned {

// White's man on squares 1..32 by stage 1..3; Black's are the rotated negatives.
inline constexpr std::array<std::array<int, 33>, 4> kManWeights = {{
    {},
    {0,
      196, 206, 203, 206,
      188, 195, 195, 197,
      198, 203, 201, 195,
      190, 195, 197, 195,
      197, 199, 197, 193,
      202, 204, 208, 207,
      215, 208, 205, 211,
      0, 0, 0, 0},
    {0,
      196, 206, 203, 206,
      188, 195, 195, 197,
      198, 203, 201, 195,
      190, 195, 197, 195,
      197, 199, 197, 193,
      202, 204, 208, 207,
      215, 208, 205, 211,
      0, 0, 0, 0},
    {0,
      196, 206, 203, 206,
      188, 195, 195, 197,
      198, 203, 201, 195,
      190, 195, 197, 195,
      197, 199, 197, 193,
      202, 204, 208, 207,
      215, 208, 205, 211,
      0, 0, 0, 0},
}};

// White's king on squares 1..32 by stage 1..3.
inline constexpr std::array<std::array<int, 33>, 4> kKingWeights = {{
    {},
    {0,
      510, 502, 501, 502,
      509, 499, 500, 501,
      501, 509, 500, 500,
      499, 508, 500, 500,
      500, 499, 508, 499,
      499, 499, 509, 500,
      500, 499, 499, 509,
      500, 500, 500, 510},
    {0,
      510, 502, 501, 502,
      509, 499, 500, 501,
      501, 509, 500, 500,
      499, 508, 500, 500,
      500, 499, 508, 499,
      499, 499, 509, 500,
      500, 499, 499, 509,
      500, 500, 500, 510},
    {0,
      510, 502, 501, 502,
      509, 499, 500, 501,
      501, 509, 500, 500,
      499, 508, 500, 500,
      500, 499, 508, 499,
      499, 499, 509, 500,
      500, 499, 499, 509,
      500, 500, 500, 510},
}};

}  // namespace velmora::tuned
