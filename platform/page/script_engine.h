// One bounded ECMAScript context (Duktape) for a page's scripts.
//
// Every run has a budget of the thread's processor time (with a wider
// wall-clock bound for a thread that stalls): a run past it is stopped and the
// context is dropped whole (the engine has no hook of its own to stop a
// run, so a thread timer interrupts it at a point where only the engine's
// own code is running and the run unwinds to its start; the heap it was
// using is then freed block by block, never walked again). The heap is
// capped: allocations past the cap fail as the language's out-of-memory
// error. The engine's own global object is removed, so scripts cannot
// reach finalizers or the engine's internals.
//
// Host functions take and give only strings and numbers; the prelude that
// makes the page's object model out of them is plain script, run first.
//
// A context belongs to the thread that made it: every call on one thread
// (the page-script worker, or a test's or fuzz target's own thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sanitized.h"

namespace lb::page {

// What a host function hands back to the script.
struct HostValue {
  enum Kind : uint8_t { kUndefined, kString, kNumber, kBool, kThrow };
  Kind kind = kUndefined;
  std::string text;  // kString; kThrow: the message
  double number = 0;  // kNumber; kBool: 0 or 1
  std::string errorName;  // kThrow: the error's name ("SecurityError", ...)

  static HostValue Undefined() { return {}; }
  static HostValue String(std::string s) {
    HostValue v;
    v.kind = kString;
    v.text = std::move(s);
    return v;
  }
  static HostValue Number(double n) {
    HostValue v;
    v.kind = kNumber;
    v.number = n;
    return v;
  }
  static HostValue Bool(bool b) {
    HostValue v;
    v.kind = kBool;
    v.number = b ? 1 : 0;
    return v;
  }
  static HostValue Throw(std::string name, std::string message) {
    HostValue v;
    v.kind = kThrow;
    v.errorName = std::move(name);
    v.text = std::move(message);
    return v;
  }
};

// A host argument: a string, a number, or neither (anything else the
// script passed; the prelude turns values into strings first).
struct HostArg {
  bool isString = false, isNumber = false;
  std::string text;
  double number = 0;
};
using HostFunction = std::function<HostValue(const std::vector<HostArg>& args)>;

class ScriptEngine {
 public:
  static constexpr size_t kDefaultHeapBytes = 16u << 20;
#if defined(LB_ADDRESS_SANITIZED)
  // A sanitized engine spends about four times the processor time on the
  // same script: its runs get as much more, so a page that fits its
  // budget in the game fits it there too.
  static constexpr int kDefaultBudgetMs = 4 * 250;
#else
  static constexpr int kDefaultBudgetMs = 250;
#endif

  struct Outcome {
    enum Kind : uint8_t { kDone, kError, kStopped, kDead };
    Kind kind = kDone;
    std::string result;  // kDone: the value as a string ("" for undefined)
    std::string error;   // kError: the thrown value as a string
  };

  explicit ScriptEngine(size_t heapBytes = kDefaultHeapBytes, int budgetMs = kDefaultBudgetMs);
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Whether the context can still run (false after a stop, or when it
  // could not be made).
  bool Alive() const { return ctx_ != nullptr; }
  // Registers a global function `name` calling `fn` (before the prelude).
  void Define(const std::string& name, HostFunction fn);
  // Compiles and runs a program; `name` is its file name in error texts.
  Outcome Run(const std::string& code, const std::string& name);
  // Calls the global function `name` with string arguments.
  Outcome Call(const std::string& name, const std::vector<std::string>& args);
  // Frees what no script can reach any more (cycles the engine's reference
  // counts leave), within the budget.
  void CollectGarbage();
  size_t HeapUsed() const;
  int budgetMs() const { return budgetMs_; }

  struct Heap;  // the capped allocator's books

 private:
  void Drop(bool abandoned);
  Outcome Guarded(int (*body)(void* ctx, void* arg), void* arg);

  void* ctx_ = nullptr;  // duk_context
  std::unique_ptr<Heap> heap_;
  std::vector<HostFunction> functions_;
  int budgetMs_;

  friend struct ScriptEngineAccess;
};

}  // namespace lb::page
