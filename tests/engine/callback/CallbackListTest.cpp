/*
 * Checks callbacks and the lists that call them, above all when a list changes during its own
 * call. A callback binds a component method or wraps a callable, and a list invokes its entries in
 * the order they were added. Entries added during a call wait for the next one, while removed
 * entries not yet reached are skipped. Callbacks bound to a component disappear from the list once
 * that component is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/callback/CallbackList.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

struct Listener : ComponentOf<Listener> {
  std::vector<int> got;
  void Take(int v) { got.push_back(v); }
  // Stores the negated value, so the two methods leave different traces.
  void Other(int v) { got.push_back(-v); }
};

TEST(Callback, EqualWhenTheSameFunctionIsBoundToTheSameTarget) {
  Engine engine;
  auto& a = engine.CreateObject("a").AddComponent<Listener>();
  auto& b = engine.CreateObject("b").AddComponent<Listener>();
  EXPECT_EQ(Callback<int>::Bind(&a, &Listener::Take), Callback<int>::Bind(&a, &Listener::Take));
  EXPECT_FALSE(Callback<int>::Bind(&a, &Listener::Take) == Callback<int>::Bind(&b, &Listener::Take));
  EXPECT_FALSE(Callback<int>::Bind(&a, &Listener::Take) == Callback<int>::Bind(&a, &Listener::Other));
}

TEST(CallbackList, CallsOverASnapshotInOrder) {
  CallbackList<> list;
  std::vector<int> order;
  Callback<> late = Callback<>::FromCallable([&order] { order.push_back(9); });
  // Empty for now, because the first callback captures it by reference. It must be filled before
  // Invoke, so that Remove finds the entry that was added.
  Callback<> second;
  list.Add(Callback<>::FromCallable([&] {
    order.push_back(1);
    list.Add(late);         // waits for the next call
    list.Remove(second);    // not reached yet: not called
  }));
  second = Callback<>::FromCallable([&order] { order.push_back(2); });
  list.Add(second);
  list.Add(Callback<>::FromCallable([&order] { order.push_back(3); }));
  list.Invoke();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  order.clear();
  list.Invoke();
  // The second call reaches the 9 added during the first. It also adds the callback once more, but
  // that entry waits again, so 9 appears once.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 9}));
}

TEST(CallbackList, AnEntryRemovingItselfDuringDispatch) {
  CallbackList<> list;
  int calls = 0;
  Callback<> self;
  self = Callback<>::FromCallable([&] {
    ++calls;
    // The entry removes itself while its own function is running, so the list must cope with
    // losing the entry it is calling.
    list.Remove(self);
  });
  list.Add(self);
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(CallbackList, ACallbackToADestroyedTargetIsDroppedNotCalled) {
  Engine engine;
  SceneObject& o = engine.CreateObject("l");
  auto& l = o.AddComponent<Listener>();
  CallbackList<int> list;
  list.Add(Callback<int>::Bind(&l, &Listener::Take));
  list.Invoke(1);
  EXPECT_EQ(l.got, (std::vector<int>{1}));
  engine.Destroy(o);
  // The frame completes the destruction. The list then counts zero without any call to Remove.
  engine.RunFrame();
  EXPECT_EQ(list.Count(), 0u);
  list.Invoke(2);  // would touch freed memory if called
}

TEST(CallbackList, ACopyTakesTheLiveEntriesAndAnAssignmentDuringACallWaitsForTheNext) {
  CallbackList<> list;
  std::vector<int> order;
  Callback<> one = Callback<>::FromCallable([&order] { order.push_back(1); });
  list.Add(one);
  list.Add(Callback<>::FromCallable([&order] { order.push_back(2); }));
  list.Remove(one);
  // The copy is made after a removal and must not bring the removed entry back.
  CallbackList<> copy(list);
  copy.Invoke();
  EXPECT_EQ(order, (std::vector<int>{2}));

  CallbackList<> other;
  other.Add(Callback<>::FromCallable([&order] { order.push_back(7); }));
  order.clear();
  CallbackList<> target;
  target.Add(Callback<>::FromCallable([&] {
    order.push_back(3);
    target = other;  // the list changes under its own call
  }));
  target.Add(Callback<>::FromCallable([&order] { order.push_back(4); }));
  target.Invoke();
  // The assignment drops the entry that would add 4 before it is reached, and the new entry that
  // adds 7 is left for the next Invoke.
  EXPECT_EQ(order, (std::vector<int>{3}));
  order.clear();
  target.Invoke();
  EXPECT_EQ(order, (std::vector<int>{7}));
}

}  // namespace
}  // namespace engine
