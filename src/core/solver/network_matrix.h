// Network equations: the flow balance of every interior node as one row of the 32-bit nodal
// matrix, its solution by Gauss-Jordan elimination with partial pivoting, and the new item flows
// and node imbalances from the solved heads.
#pragma once

#include "core/compiler/compiled_network.h"
#include "core/model/network_model.h"
#include "core/solver/solver_state.h"

namespace vorta {

// Input: Conductance of slots 1..NonIoItemCount (inlet/outlet slots count as 0), NodeItemList,
// NetFlow of the node records (in compiled order), the inlet/outlet heads and the pump block
// pressures, and NodeMatrix as the last SolveLinearSystem left it (all 0 after a finished one;
// cleared here after a singular one). Output: NodeMatrix rows and columns 1..N, of which only the
// entries of each row's items are written (every other entry is 0), NodeRhs and NodeImbalance =
// -NetFlow of the interior nodes 1..N. The off-diagonal entry of several items joining the same
// two interior nodes holds the sum of their conductances.
void FillNodeMatrix(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: NodeMatrix and NodeRhs of size N. Output: on success SingularFlag 0, NodeRhs(i) the head
// of interior node i and every matrix entry 0 (each column is cleared once eliminated); when a
// pivot column holds only exact zeros, SingularFlag 1 and SingularNode that column's node, the
// system left partly eliminated (the columns before it cleared). Gauss-Jordan in place; matrix
// entries are stored as 32-bit floats, all other arithmetic is 64-bit.
void SolveLinearSystem(int n, SolverState& solver);

// Input: the solution in NodeRhs. Output: NodeHead of the interior nodes, new ItemFlow of every
// pipe, valve and pump, the imbalance of every compiled node (interior ones start from the fill's
// -NetFlow), and the inlet/outlet flows = the imbalance of their node.
void UpdateFlows(const NetworkModel& model, const CompiledNetwork& net, SolverState& solver);

// Input: ItemFlow of slots 1..NonIoItemCount, NodeImbalance holding what enters each node
// besides them. Output: each item's flow taken from its upstream node and added to its
// downstream node; each inlet/outlet's flow, the imbalance of its node.
void AddItemFlowsToImbalances(const NetworkModel& model, const CompiledNetwork& net,
                              SolverState& solver);

}  // namespace vorta
