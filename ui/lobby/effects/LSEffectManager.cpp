/*
 * Gathers the nodes under the parent, checks once that no turn can be passed round endlessly, then
 * runs the stages on a countdown. Each frame first moves the nodes that are turning and then, once
 * the timer has fallen below zero, resets them and schedules the start nodes. From there the nodes
 * pass the turn on among themselves. EnableEffect holds back new stages only; a turn under way
 * still finishes.
 */
#include "ui/lobby/effects/LSEffectManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <map>
#include <utility>

namespace {

using Edge = std::pair<LSEffecNode*, LSEffecNode*>;

// Every node reachable from `nodes` through the neighbour lists.
std::vector<LSEffecNode*> Reachable(const std::vector<engine::Ptr<LSEffecNode>>& nodes) {
    std::vector<LSEffecNode*> found;
    std::map<LSEffecNode*, bool> seen;
    std::vector<LSEffecNode*> pending;
    for (const auto& node : nodes)
        if (LSEffecNode* n = node.Get()) pending.push_back(n);
    while (!pending.empty()) {
        LSEffecNode* n = pending.back();
        pending.pop_back();
        // A node can be pending several times, once for each list that names it. Only the first
        // pop counts, which also ends the walk on cyclic lists.
        if (seen[n]) continue;
        seen[n] = true;
        found.push_back(n);
        for (const auto& next : n->Neighbours)
            if (LSEffecNode* m = next.Get()) pending.push_back(m);
    }
    return found;
}

}  // namespace

// A call from X to Y leads to calls from Y to each of its neighbours but X. The turn goes round
// without end exactly when these calls form a loop; depth-first search over the calls finds one.
bool LSEffectManager::PassesOnWithoutEnd(const std::vector<engine::Ptr<LSEffecNode>>& nodes) {
    // A missing map entry starts as zero, which must stay Unseen: the lookups below rely on it.
    enum class Mark { Unseen, Open, Done };
    std::map<Edge, Mark> marks;
    auto nextCalls = [](const Edge& call) {
        std::vector<Edge> calls;
        for (const auto& neighbour : call.second->Neighbours)
            if (LSEffecNode* m = neighbour.Get(); m && m != call.first) calls.emplace_back(call.second, m);
        return calls;
    };
    for (LSEffecNode* from : Reachable(nodes)) {
        for (const auto& neighbour : from->Neighbours) {
            LSEffecNode* to = neighbour.Get();
            if (!to || marks[{from, to}] != Mark::Unseen) continue;
            // An explicit stack: the lists are the scene's, of any length.
            std::vector<std::pair<Edge, std::vector<Edge>>> stack;
            marks[{from, to}] = Mark::Open;
            stack.emplace_back(Edge{from, to}, nextCalls({from, to}));
            while (!stack.empty()) {
                auto& [call, pending] = stack.back();
                if (pending.empty()) {
                    marks[call] = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                // Copied out, because the pop destroys the element and the later emplace_back may
                // move the whole stack.
                Edge next = pending.back();
                pending.pop_back();
                Mark& mark = marks[next];
                // Open means the call is still on the stack, so it led back to itself. If A, B and
                // C each list the other two, A to B leads to B to C, C to A and A to B again. If
                // only A and B list each other, nothing follows A to B.
                if (mark == Mark::Open) return true;
                if (mark == Mark::Done) continue;
                mark = Mark::Open;
                auto calls = nextCalls(next);
                stack.emplace_back(next, std::move(calls));
            }
        }
    }
    return false;
}

void LSEffectManager::OnStart() {
    Nodes.clear();
    if (engine::GameObject* parent = Parent.Get())
        for (engine::GameObject* child : parent->Children())
            if (auto* node = child->GetComponent<LSEffecNode>()) Nodes.emplace_back(node);
    // A start node need not be a child of the parent, so the check covers both sets.
    std::vector<engine::Ptr<LSEffecNode>> all = Nodes;
    for (const auto& start : StartNodes) all.push_back(start.node);
    if (PassesOnWithoutEnd(all)) {
        engine::Log::Warning("The tile wave's neighbour lists pass the turn round in a loop: the wave is off");
        EnableEffect = false;
        return;
    }
    for (const auto& node : Nodes)
        if (LSEffecNode* n = node.Get()) n->ReSetParams(DominoSpeedRotation, DelayBetweenDominoNeighbour, false);
    EnableEffect = true;
}

void LSEffectManager::OnUpdate() {
    for (const auto& node : Nodes)
        if (LSEffecNode* n = node.Get()) n->UpdateRotating();
    // The test is strict: with the default timer of 0 the first stage waits for the second update
    // at the earliest.
    if (EnableEffect && NextStageTimer < 0.0f) {
        StartStage();
        NextStageTimer = TimerForNextStageSecond;
    }
    NextStageTimer -= static_cast<float>(engine::Time::DeltaTime());
}

// With FirstStage false the nodes are put at their first rotation and turn to the second; the next
// stage goes the other way. The reset comes before the flows because it switches turning off,
// which Flow switches on.
void LSEffectManager::StartStage() {
    bool front = FirstStage;
    for (const auto& node : Nodes)
        if (LSEffecNode* n = node.Get()) n->ReSetParams(DominoSpeedRotation, DelayBetweenDominoNeighbour, !front);
    for (const auto& start : StartNodes) StartRoutine(FlowAfter(start.startDelay, start.node));
    FirstStage = !front;
}

// The handle is taken by value so that it lives in the routine, and is resolved only after the
// wait, when the node may be gone.
engine::Routine LSEffectManager::FlowAfter(float delay, engine::Ptr<LSEffecNode> node) {
    co_await engine::WaitForSeconds(delay);
    if (LSEffecNode* start = node.Get()) start->Flow();
}
