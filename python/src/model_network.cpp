/*
 * Loads a model file and makes the engine's network from it, with failures leaving as a
 * BindingError. ReadModel only fills the tables, ModelNetwork compiles and converts them, and
 * EditModel changes the stored model alone, so ModelNetwork has to run again before a network
 * shows the edit.
 */
#include "model_network.h"

#include <vector>

#include "binding_error.h"
#include "core/compiler/compile_model.h"
#include "core/files/model_file.h"
#include "core/network/from_model.h"
#include "core/study/model_edit.h"

namespace vorta::python {

NetworkModel ReadModel(const std::string& path) {
  NetworkModel model;
  if (const Status read = ReadModelFile(path, model); !read) {
    const std::string message = path + ": " + read.text;
    // Only a refused file carries a line and a part; any other failure keeps just the number.
    if (read.code != StatusCode::FileRefused)
      throw BindingError(ErrorKind::File, message, read.number);
    BindingError e(ErrorKind::Input, message, read.number, read.line, read.part);
    e.problems.push_back(read.text);
    throw e;
  }
  return model;
}

Network ModelNetwork(const NetworkModel& model) {
  NetworkModel compiledModel = model;
  CompiledNetwork compiled;
  std::vector<CompileNote> notes;
  if (!CompileNetwork(compiledModel, compiled, CollectNotes(notes))) {
    std::string text, element;
    // The last note supplies the message whatever its kind, and its item is preferred to its node
    // as the element named.
    if (!notes.empty()) {
      text = CompileNoteText(notes.back());
      element = notes.back().item.empty() ? notes.back().node : notes.back().item;
    }
    BindingError e(ErrorKind::Input, "the model does not compile: " + text, 0, 0, element);
    for (const CompileNote& n : notes)
      if (n.kind != CompileNoteKind::Progress) e.problems.push_back(CompileNoteText(n));
    throw e;
  }
  return NetworkFromModel(compiledModel, compiled);
}

void EditModel(NetworkModel& model, const std::string& where, double value) {
  std::string reason;
  std::optional<EditTarget> target = FindEditTarget(model, where, reason);
  if (!target || !ApplyEdit(model, *target, value, reason))
    throw BindingError(ErrorKind::Edit, where + ": " + reason, 0, 0, where);
}

}  // namespace vorta::python
