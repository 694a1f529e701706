// One class of a plan, from its needs on disk to its own class file.
#include "endgame/class_generation.h"

#include <new>
#include <optional>

#include "endgame/class_files.h"
#include "endgame/generation_area.h"
#include "endgame/retrograde_class.h"

namespace velmora {

namespace fs = std::filesystem;

std::vector<PieceCounts> MissingNeeds(const PlannedClass& c, const fs::path& class_folder) {
  std::vector<PieceCounts> missing;
  for (const PieceCounts& need : c.needs)
    if (!OpenClassFile(class_folder, need, false)) missing.push_back(need);
  return missing;
}

ClassGenerationResult GenerateClass(const GenerationPlan& plan, const PlannedClass& c, bool giveaway,
                                    const fs::path& class_folder, WorkerTables& tables) {
  ClassGenerationResult result;
  GenerationArea area;
  area.giveaway = giveaway;
  area.layout = plan.layout;

  // The needs: only read, so a mapping the system pages in and out.
  std::vector<DatabaseFile> needs;
  needs.reserve(c.needs.size());
  for (const PieceCounts& need : c.needs) {
    std::optional<DatabaseFile> file = OpenClassFile(class_folder, need, false);
    if (!file) {
      result.error = "class " + ClassName(c.counts) + " needs class " + ClassName(need) + ", which is not computed";
      return result;
    }
    needs.push_back(std::move(*file));
    area.Hold(need, const_cast<std::int8_t*>(reinterpret_cast<const std::int8_t*>(needs.back().mapped())));
  }

  std::vector<std::int8_t> own;
  try {
    own.assign(static_cast<std::size_t>(ClassDistanceBytes(c.counts)), 0);
    area.Hold(c.counts, own.data());
    result.decided = SolveClass(area, c.counts, tables);
  } catch (const std::bad_alloc&) {
    result.error = "not enough memory for class " + ClassName(c.counts);
    return result;
  }
  if (!WriteClassFile(class_folder, c.counts, own, result.error)) return result;
  result.ok = true;
  return result;
}

}  // namespace velmora
