// The piece-square weights of the ordinary game, made by `velmora-cli tune fit`
// (scripts/tune-evaluation.sh remakes them); do not edit by hand.
// Fitted on 271893 quiet positions of 10222 games (30386 more held out), 2000 steps, l2 1e-09; K = 0.00744966.
// Mean squared error: fitted games 0.0874625 -> 0.078617, held-out games 0.0893709 -> 0.0804958.
#pragma once

#include <array>

namespace velmora::tuned {

// White's man on squares 1..32 by stage 1..3; Black's are the rotated negatives.
inline constexpr std::array<std::array<int, 33>, 4> kManWeights = {{
    {},
    {0,
      176, 230, 247, 257,
      183, 215, 208, 199,
      178, 181, 209, 192,
      174, 198, 206, 221,
      220, 191, 139, 180,
      169, 147, 176, 249,
      189, 203, 190, 166,
      0, 0, 0, 0},
    {0,
      166, 219, 237, 232,
      182, 208, 213, 182,
      176, 200, 221, 190,
      179, 214, 218, 215,
      198, 204, 168, 191,
      211, 210, 212, 231,
      256, 305, 237, 382,
      0, 0, 0, 0},
    {0,
      126, 174, 180, 187,
      135, 155, 165, 138,
      134, 157, 163, 144,
      142, 177, 177, 150,
      145, 187, 170, 172,
      215, 227, 220, 166,
      229, 331, 312, 377,
      0, 0, 0, 0},
}};

// White's king on squares 1..32 by stage 1..3.
inline constexpr std::array<std::array<int, 33>, 4> kKingWeights = {{
    {},
    {0,
      499, 491, 490, 491,
      498, 488, 489, 490,
      490, 497, 489, 489,
      488, 498, 489, 489,
      489, 488, 497, 488,
      488, 488, 495, 489,
      489, 488, 488, 498,
      493, 497, 479, 518},
    {0,
      551, 515, 540, 531,
      593, 467, 520, 540,
      519, 591, 499, 521,
      495, 567, 518, 501,
      575, 505, 544, 489,
      507, 496, 550, 512,
      525, 543, 482, 536,
      566, 527, 495, 582},
    {0,
      484, 490, 483, 499,
      502, 479, 509, 518,
      469, 461, 467, 492,
      457, 479, 496, 471,
      480, 451, 477, 490,
      497, 466, 456, 483,
      481, 477, 485, 479,
      460, 427, 450, 453},
}};

}  // namespace velmora::tuned
