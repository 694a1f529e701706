#include "analysis/evaluation_symbols.h"

#include <cstdlib>

namespace velmora {

// The conditions are tested in this order, a later match replacing an
// earlier one; a score matching none (no case is left) keeps the empty text.
EvaluationSymbol evaluation_symbol(int s) {
  EvaluationSymbol symbol{"    ", "     "};
  const int magnitude = std::abs(s);
  if (magnitude > 0 && magnitude < 8) symbol = {"~=  ", "~=   "};
  if (s == 0) symbol = {" =  ", "=    "};
  if (magnitude > 28999) symbol = {" X  ", "X    "};
  if (s > 7 && s < 20) symbol = {"+/- ", "+/-  "};
  if (s > 19 && s < 45) symbol = {"++/-", "++/- "};
  if (s > 44 && s < 95) symbol = {" +  ", "+    "};
  if (s > 94 && s < 29000) symbol = {"++  ", "++   "};
  if (s >= -19 && s < -7) symbol = {"-/+ ", "-/+  "};
  if (s >= -44 && s < -19) symbol = {"--/+", "--/+ "};
  if (s >= -94 && s < -44) symbol = {" -  ", "-    "};
  if (s >= -28999 && s < -94) symbol = {" -- ", "--   "};
  return symbol;
}

}  // namespace velmora
