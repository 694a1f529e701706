// Export of the valuable entries of the working table into
// "Velmora_exp.vdb", for users to exchange what their programs learned.
#pragma once

#include <string>

#include "positiondb/position_database.h"

namespace velmora {

enum class ExportKind {
  Standard,             // learned entries of this version series, deep or decisive
  OpeningsAndDecisive,  // opening entries and decisive results (with the opening tools shown)
};

// The filter an export walks with, for the variant and the kind.
RecordFilter ExportFilter(bool giveaway, ExportKind kind);

struct ExportResult {
  bool ok = false;
  long long exported = 0;
  std::string error;
};

// Recreates "Velmora_exp.vdb" with table `vr_exp` holding every record of
// the filter with a valid from-square. One transaction.
ExportResult export_db(PositionDatabase& db, ExportKind kind);

}  // namespace velmora
