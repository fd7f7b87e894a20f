#include "core/files/model_content.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/files/model_file.h"

namespace vorta {

std::string ModelContentKey(const NetworkModel& model) {
  // A pipe's D4 and D5 hold constants the solve derives from its other data and the liquid.
  NetworkModel typed = model;
  for (Equipment& e : typed.EquipmentTable)
    if (e.EType == TypePipe) e.D4 = e.D5 = 0;
  // The file's header line stays first; its equipment and node records are sorted, so that the
  // order the compile and the solve give them does not count.
  const std::string text = ModelFileText(typed);
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text.data() + at, end - at);
    at = end + 2;
  }
  std::string key;
  if (!lines.empty()) {
    key.append(lines.front()).append("\n");
    const std::ptrdiff_t records = std::clamp(model.EquipmentCount, 0, MaxEquipment);
    const auto equipmentEnd =
        lines.begin() + 1 + std::min<std::ptrdiff_t>(records, std::ssize(lines) - 1);
    std::sort(lines.begin() + 1, equipmentEnd);
    std::sort(equipmentEnd, lines.end());
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) key.append(*line).append("\n");
  }
  for (const std::string* title :
       {&model.EngineerTitle, &model.ProjectTitle, &model.NetworkTitle, &model.OtherTitle})
    key.append(*title).append("\n");
  return key;
}

}  // namespace vorta
