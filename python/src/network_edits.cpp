/*
 * Reads named changes from Python values, applies them to a network and undoes them. ReadChange
 * turns a value into a Change with a number or a text, and ApplyChanges then takes one of two
 * paths. Without a model, the changes edit the network in place, one after another. With one, they
 * go into a copy of the model, which replaces the old one only after it has been converted.
 * Refusals go through Refuse, which throws a BindingError naming the changed item.
 */
#include "network_edits.h"

#include <cmath>

#include "binding_error.h"
#include "core/network/network_edit.h"
#include "core/study/model_edit.h"
#include "model_network.h"
#include "names.h"

namespace py = pybind11;

namespace vorta::python {
namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& reason) {
  throw BindingError(ErrorKind::Edit, where + ": " + reason, 0, 0, where);
}

NetworkEditTarget NetworkTarget(const Network& net, const std::string& where) {
  std::string reason;
  std::optional<NetworkEditTarget> t = FindNetworkEditTarget(net, where, reason);
  if (!t) Refuse(where, reason);
  return *t;
}

void ApplyNetworkChange(Network& net, const Change& c) {
  NetworkEditTarget t = NetworkTarget(net, c.where);
  std::optional<double> value = c.number;
  // How a word is read depends on the field, so the target is looked up first. A number skips the
  // parsing.
  if (!value) value = ParseNetworkValue(t.field, c.text);
  if (!value) Refuse(c.where, "'" + c.text + "' is not a value of this field");
  std::string reason;
  if (!ApplyNetworkEdit(net, t, *value, reason)) Refuse(c.where, reason);
}

void ApplyModelChange(NetworkModel& model, const Change& c) {
  std::optional<double> value = c.number;
  if (!value) value = ParseEditValue(c.text);
  if (!value) Refuse(c.where, "'" + c.text + "' is not a number");
  EditModel(model, c.where, *value);
}

}  // namespace

Change ReadChange(const std::string& where, py::handle value) {
  Change c{where, std::nullopt, {}};
  if (py::isinstance<py::str>(value)) {
    c.text = NameBytes(value);
  } else if (!PyNumber_Check(value.ptr())) {
    Refuse(where, "the value must be a number or a word, not " +
                      std::string(py::str(value.get_type().attr("__name__"))));
  } else {
    double v = 0;
    // Passing PyNumber_Check does not promise a float: a complex number, or an int too large for a
    // double, fails in the conversion, and that Python error becomes a refusal.
    try {
      v = py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
    } catch (py::error_already_set&) { Refuse(where, "the value is not a number"); }
    if (!std::isfinite(v)) Refuse(where, "the value must be a finite number");
    c.number = v;
  }
  return c;
}

void ApplyChanges(NetworkHandle& h, const std::vector<Change>& changes) {
  if (!h.model) {
    // Changes made before a refused one stay in h.net on this path.
    for (const Change& c : changes) ApplyNetworkChange(h.net, c);
    return;
  }
  // A model network: every change into a copy of the model, then one conversion, so that a
  // refused change or a model that no longer compiles leaves the network as it was.
  NetworkModel model = *h.model;
  for (const Change& c : changes) ApplyModelChange(model, c);
  Network net;
  try {
    net = ModelNetwork(model);
  } catch (const BindingError& e) {
    // The conversion runs once for the whole list, so the change at fault is not known and the
    // last one is named.
    const std::string& where = changes.empty() ? std::string() : changes.back().where;
    Refuse(where, e.what());
  }
  h.model = std::move(model);
  h.net = std::move(net);
}

std::string ChangeUnit(const NetworkHandle& h, const std::string& where) {
  std::string reason;
  if (h.model) {
    std::optional<EditTarget> t = FindEditTarget(*h.model, where, reason);
    if (!t) Refuse(where, reason);
    return std::string(EditUnit(t->field));
  }
  return std::string(NetworkEditUnit(h.net, NetworkTarget(h.net, where).field));
}

void RestoreChanges(NetworkHandle& work, const NetworkHandle& base,
                    const std::vector<Change>& changes) {
  if (work.model) {
    // Applying changes replaced the whole network, so the model and the network go back together.
    work.model = base.model;
    work.net = base.net;
    return;
  }
  // Puts back just the named fields. A name that finds nothing is skipped, and one listed twice is
  // restored twice to the same value.
  for (const Change& c : changes) {
    std::string reason;
    if (std::optional<NetworkEditTarget> t = FindNetworkEditTarget(work.net, c.where, reason))
      RestoreNetworkEdit(work.net, base.net, *t);
  }
}

}  // namespace vorta::python
