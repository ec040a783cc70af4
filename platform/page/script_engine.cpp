#include "platform/page/script_engine.h"

#include <duktape.h>
#include <link.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/log.h"

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace lb::page {

namespace {

// The budget's signal: a real-time one nothing else here uses.
int BudgetSignal() { return SIGRTMIN + 5; }

// Where the engine's machine code lies: a run is only ever cut while the
// thread is inside it (never inside the C library, which may hold a lock,
// nor inside our own code, which may own memory).
uintptr_t gEngineLo = 0, gEngineHi = 0;

int FindEngine(struct dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name == nullptr || std::strstr(name, "libduktape") == nullptr) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
    gEngineLo = info->dlpi_addr + ph.p_vaddr;
    gEngineHi = gEngineLo + ph.p_memsz;
    return 1;
  }
  return 0;
}

// One per thread that runs scripts.
struct Control {
  volatile sig_atomic_t active = 0;   // a guarded run is under way
  volatile sig_atomic_t inHost = 0;   // depth of host code (functions, allocator)
  volatile sig_atomic_t pending = 0;  // the budget ran out while in host code
  int64_t cpuDeadlineNs = 0;   // on this thread's processor-time clock
  int64_t wallDeadlineNs = 0;  // on the monotonic clock
  sigjmp_buf jump;
  timer_t timer{};      // fires when the thread has spent its budget
  timer_t wallTimer{};  // fires when a stalled thread has held the run too long
  bool haveTimer = false;
  ScriptEngine* engine = nullptr;
  std::vector<HostArg> args;
  HostValue result;

  ~Control() {
    if (haveTimer) {
      timer_delete(timer);
      timer_delete(wallTimer);
    }
  }
};

Control& Ctl() {
  static thread_local Control control;
  return control;
}

int64_t ClockNs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
int64_t NowNs() { return ClockNs(CLOCK_MONOTONIC); }
int64_t ThreadCpuNs() { return ClockNs(CLOCK_THREAD_CPUTIME_ID); }

// A run's budget is processor time, so a busy machine slows a script down
// without cutting it short; the wall bound only catches a thread that
// stopped getting the processor at all.
int64_t WallBoundNs(int64_t budgetNs) {
  constexpr int64_t kFloorNs = 2000000000;
  return budgetNs * 20 > kFloorNs ? budgetNs * 20 : kFloorNs;
}

void ArmOne(timer_t timer, int64_t ns) {
  itimerspec t{};
  t.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
  t.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  if (t.it_value.tv_sec == 0 && t.it_value.tv_nsec == 0) t.it_value.tv_nsec = 1;
  timer_settime(timer, 0, &t, nullptr);
}

void Arm(Control& c, int64_t cpuNs, int64_t wallNs) {
  if (!c.haveTimer) return;
  ArmOne(c.timer, cpuNs);
  ArmOne(c.wallTimer, wallNs);
}

void Disarm(Control& c) {
  if (!c.haveTimer) return;
  itimerspec t{};
  timer_settime(c.timer, 0, &t, nullptr);
  timer_settime(c.wallTimer, 0, &t, nullptr);
}

bool Overrun(const Control& c) { return ThreadCpuNs() >= c.cpuDeadlineNs || NowNs() >= c.wallDeadlineNs; }

bool InEngine(void* context) {
  if (gEngineLo == 0) return true;  // the engine was linked in: only host code is guarded
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  const uintptr_t pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  const uintptr_t pc = static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
  const uintptr_t pc = gEngineLo;
  (void)uc;
#endif
  return pc >= gEngineLo && pc < gEngineHi;
}

void OnBudget(int, siginfo_t*, void* context) {
  const int saved = errno;
  Control& c = Ctl();
  if (c.active && Overrun(c)) {
    if (c.inHost > 0 || !InEngine(context)) {
      // Not a place to leave: try again in a moment (host code looks at
      // `pending` on its way back into the engine).
      c.pending = 1;
      ArmOne(c.wallTimer, 1000000);
    } else {
      c.active = 0;
      errno = saved;
      siglongjmp(c.jump, 1);
    }
  }
  errno = saved;
}

void Prepare(Control& c) {
  static std::once_flag once;
  std::call_once(once, [] {
    dl_iterate_phdr(FindEngine, nullptr);
    if (gEngineLo == 0) Log("page: the script engine's code was not found; scripts are cut only in host calls");
    struct sigaction sa {};
    sa.sa_sigaction = OnBudget;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(BudgetSignal(), &sa, nullptr);
  });
  if (c.haveTimer) return;
  sigevent ev{};
  ev.sigev_notify = SIGEV_THREAD_ID;
  ev.sigev_signo = BudgetSignal();
  ev.sigev_notify_thread_id = static_cast<pid_t>(syscall(SYS_gettid));
  c.haveTimer = timer_create(CLOCK_THREAD_CPUTIME_ID, &ev, &c.timer) == 0;
  if (c.haveTimer && timer_create(CLOCK_MONOTONIC, &ev, &c.wallTimer) != 0) {
    timer_delete(c.timer);
    c.haveTimer = false;
  }
  if (!c.haveTimer) Log("page: no budget timer for this thread (%s); scripts run unbounded", std::strerror(errno));
}

// Leaves the run when its budget ran out while host code was running.
void MaybeStop(Control& c) {
  if (c.active && c.pending && c.inHost == 0) {
    c.active = 0;
    siglongjmp(c.jump, 1);
  }
}

// Runs `body` with the budget armed; -1 when it was cut. Nothing with a
// destructor lives in this frame: the cut jumps back into it.
__attribute__((noinline)) int Jumping(Control& c, int64_t budgetNs, int (*body)(void*, void*), void* ctx, void* arg) {
  if (sigsetjmp(c.jump, 1) != 0) {
    Disarm(c);
    c.pending = 0;
    c.inHost = 0;
    return -1;
  }
  c.pending = 0;
  const int64_t wallNs = WallBoundNs(budgetNs);
  c.cpuDeadlineNs = ThreadCpuNs() + budgetNs;
  c.wallDeadlineNs = NowNs() + wallNs;
  c.active = 1;
  Arm(c, budgetNs, wallNs);
  const int rc = body(ctx, arg);
  c.active = 0;
  Disarm(c);
  return rc;
}

}  // namespace

// ------------------------------------------------------------ the heap

namespace {
struct alignas(16) Block {
  Block* prev;
  Block* next;
  size_t size;
};
}  // namespace

struct ScriptEngine::Heap {
  size_t cap = 0, used = 0;
  Block head{&head, &head, 0};

  void Link(Block* b) {
    b->next = head.next;
    b->prev = &head;
    head.next->prev = b;
    head.next = b;
  }
  static void Unlink(Block* b) {
    b->prev->next = b->next;
    b->next->prev = b->prev;
  }
  void* Allocate(size_t size) {
    if (size > cap || used + size > cap) return nullptr;
    auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (b == nullptr) return nullptr;
    b->size = size;
    Link(b);
    used += size;
    return b + 1;
  }
  void* Reallocate(void* p, size_t size) {
    if (p == nullptr) return Allocate(size);
    Block* b = static_cast<Block*>(p) - 1;
    if (size > cap || (size > b->size && used + (size - b->size) > cap)) return nullptr;
    Unlink(b);
    auto* moved = static_cast<Block*>(std::realloc(b, sizeof(Block) + size));
    if (moved == nullptr) {
      Link(b);
      return nullptr;
    }
    used = used - moved->size + size;
    moved->size = size;
    Link(moved);
    return moved + 1;
  }
  void Free(void* p) {
    if (p == nullptr) return;
    Block* b = static_cast<Block*>(p) - 1;
    Unlink(b);
    used -= b->size;
    std::free(b);
  }
  void FreeAll() {
    while (head.next != &head) {
      Block* b = head.next;
      Unlink(b);
      std::free(b);
    }
    used = 0;
  }
};

namespace {

void* HeapAlloc(void* udata, duk_size_t size) {
  Control& c = Ctl();
  c.inHost = c.inHost + 1;
  void* p = static_cast<ScriptEngine::Heap*>(udata)->Allocate(size);
  c.inHost = c.inHost - 1;
  MaybeStop(c);
  return p;
}

void* HeapRealloc(void* udata, void* ptr, duk_size_t size) {
  Control& c = Ctl();
  c.inHost = c.inHost + 1;
  void* p = nullptr;
  if (size == 0) {
    static_cast<ScriptEngine::Heap*>(udata)->Free(ptr);
  } else {
    p = static_cast<ScriptEngine::Heap*>(udata)->Reallocate(ptr, size);
  }
  c.inHost = c.inHost - 1;
  MaybeStop(c);
  return p;
}

void HeapFree(void* udata, void* ptr) {
  Control& c = Ctl();
  c.inHost = c.inHost + 1;
  static_cast<ScriptEngine::Heap*>(udata)->Free(ptr);
  c.inHost = c.inHost - 1;
}

// The engine cannot go on: the run is left and the heap dropped.
void OnFatal(void*, const char* message) {
  Control& c = Ctl();
  if (c.active) {
    c.active = 0;
    siglongjmp(c.jump, 2);
  }
  Log("page: the script engine failed outside a run (%s)", message == nullptr ? "" : message);
  std::abort();
}

}  // namespace

// Host functions reach their engine through the thread's control block.
struct ScriptEngineAccess {
  static const std::vector<HostFunction>& Functions(const ScriptEngine& e) { return e.functions_; }
};

namespace {

// Fills the thread's result slot; only strings and numbers are read from
// the stack, so nothing here can throw or run script.
void CallHost(duk_context* ctx) {
  Control& c = Ctl();
  c.result = HostValue{};
  ScriptEngine* engine = c.engine;
  const duk_int_t index = duk_get_current_magic(ctx);
  if (engine == nullptr) return;
  const std::vector<HostFunction>& fns = ScriptEngineAccess::Functions(*engine);
  if (index < 0 || static_cast<size_t>(index) >= fns.size() || !fns[static_cast<size_t>(index)]) return;
  const duk_idx_t n = duk_get_top(ctx);
  c.args.clear();
  for (duk_idx_t i = 0; i < n && i < 8; ++i) {
    HostArg a;
    if (duk_is_string(ctx, i)) {
      duk_size_t len = 0;
      const char* s = duk_get_lstring(ctx, i, &len);
      a.isString = true;
      a.text.assign(s, len);
    } else if (duk_is_number(ctx, i)) {
      a.isNumber = true;
      a.number = duk_get_number(ctx, i);
    }
    c.args.push_back(std::move(a));
  }
  try {
    c.result = fns[static_cast<size_t>(index)](c.args);
  } catch (...) {
    c.result = HostValue::Throw("Error", "the host failed");
  }
}

duk_ret_t Trampoline(duk_context* ctx) {
  Control& c = Ctl();
  c.inHost = c.inHost + 1;
  CallHost(ctx);
  c.inHost = c.inHost - 1;
  MaybeStop(c);
  const HostValue& r = c.result;
  switch (r.kind) {
    case HostValue::kString: duk_push_lstring(ctx, r.text.data(), r.text.size()); return 1;
    case HostValue::kNumber: duk_push_number(ctx, r.number); return 1;
    case HostValue::kBool: duk_push_boolean(ctx, r.number != 0); return 1;
    case HostValue::kThrow:
      duk_push_error_object(ctx, DUK_ERR_ERROR, "%s", r.text.c_str());
      duk_push_lstring(ctx, r.errorName.data(), r.errorName.size());
      duk_put_prop_string(ctx, -2, "name");
      return duk_throw(ctx);
    default: return 0;
  }
}

// What a guarded body hands back: the protected call's code and its value
// as text (pointing into the value stack until it is popped).
struct Job {
  const char* code = nullptr;
  size_t codeLen = 0;
  const char* name = nullptr;
  const std::vector<std::string>* args = nullptr;
  duk_safe_call_function fn = nullptr;
  duk_int_t rc = 0;
  bool undefined = false;
  const char* out = nullptr;
  size_t outLen = 0;
};

duk_ret_t CompileAndRun(duk_context* ctx, void* udata) {
  Job* j = static_cast<Job*>(udata);
  duk_push_lstring(ctx, j->code, j->codeLen);
  duk_push_string(ctx, j->name);
  duk_compile(ctx, 0);
  duk_call(ctx, 0);
  return 1;
}

duk_ret_t CallGlobal(duk_context* ctx, void* udata) {
  Job* j = static_cast<Job*>(udata);
  duk_get_global_string(ctx, j->name);
  if (!duk_is_function(ctx, -1)) return 1;  // its value, not called
  for (const std::string& a : *j->args) duk_push_lstring(ctx, a.data(), a.size());
  duk_call(ctx, static_cast<duk_idx_t>(j->args->size()));
  return 1;
}

int Body(void* ctx, void* arg) {
  auto* c = static_cast<duk_context*>(ctx);
  Job* j = static_cast<Job*>(arg);
  j->rc = duk_safe_call(c, j->fn, j, 0, 1);
  j->undefined = duk_is_undefined(c, -1) != 0;
  duk_size_t len = 0;
  j->out = duk_safe_to_lstring(c, -1, &len);
  j->outLen = len;
  return 0;
}

struct Setup {
  duk_context* ctx = nullptr;
  ScriptEngine::Heap* heap = nullptr;
};

duk_ret_t SetupGlobals(duk_context* ctx, void*) {
  // The engine's own object (finalizers, garbage collection, internals)
  // is nothing a page may reach.
  duk_push_global_object(ctx);
  duk_del_prop_string(ctx, -1, "Duktape");
  duk_pop(ctx);
  return 0;
}

int MakeHeap(void* unused, void* arg) {
  (void)unused;
  Setup* s = static_cast<Setup*>(arg);
  s->ctx = duk_create_heap(HeapAlloc, HeapRealloc, HeapFree, s->heap, OnFatal);
  if (s->ctx == nullptr) return 1;
  return duk_safe_call(s->ctx, SetupGlobals, nullptr, 0, 0) == DUK_EXEC_SUCCESS ? 0 : 1;
}

struct DefineJob {
  const char* name;
  int index;
};

duk_ret_t DefineFunction(duk_context* ctx, void* udata) {
  auto* d = static_cast<DefineJob*>(udata);
  duk_push_global_object(ctx);
  duk_push_c_function(ctx, Trampoline, DUK_VARARGS);
  duk_set_magic(ctx, -1, d->index);
  duk_put_prop_string(ctx, -2, d->name);
  duk_pop(ctx);
  return 0;
}

int DefineBody(void* ctx, void* arg) {
  return duk_safe_call(static_cast<duk_context*>(ctx), DefineFunction, arg, 0, 0) == DUK_EXEC_SUCCESS ? 0 : 1;
}

int CollectBody(void* ctx, void*) {
  // Twice: the first pass may leave objects whose finalizers it ran.
  duk_gc(static_cast<duk_context*>(ctx), 0);
  duk_gc(static_cast<duk_context*>(ctx), 0);
  return 0;
}

int DestroyBody(void* ctx, void*) {
  duk_destroy_heap(static_cast<duk_context*>(ctx));
  return 0;
}

// Making, dropping and collecting a context is the engine's own work, not a
// page's: it gets a bound of its own, never a script's budget, so a busy
// machine cannot leave a page without a context.
int64_t HousekeepingNs(int budgetMs) {
  constexpr int64_t kFloorNs = 5000000000;
  const int64_t budgetNs = int64_t(budgetMs) * 1000000;
  return budgetNs > kFloorNs ? budgetNs : kFloorNs;
}

}  // namespace

ScriptEngine::ScriptEngine(size_t heapBytes, int budgetMs) : heap_(std::make_unique<Heap>()), budgetMs_(budgetMs) {
  heap_->cap = heapBytes;
  Control& c = Ctl();
  Prepare(c);
  Setup setup;
  setup.heap = heap_.get();
  ScriptEngine* previous = c.engine;
  c.engine = this;
  const int rc = Jumping(c, HousekeepingNs(budgetMs_), MakeHeap, nullptr, &setup);
  c.engine = previous;
  if (rc == 0) {
    ctx_ = setup.ctx;
    return;
  }
  Log("page: a script context could not be made (%s)", rc < 0 ? "cut" : "no room");
  ctx_ = setup.ctx;
  Drop(rc < 0);
}

ScriptEngine::~ScriptEngine() { Drop(false); }

void ScriptEngine::Drop(bool abandoned) {
  if (ctx_ != nullptr && !abandoned) {
    Control& c = Ctl();
    ScriptEngine* previous = c.engine;
    c.engine = this;
    if (Jumping(c, HousekeepingNs(budgetMs_), DestroyBody, ctx_, nullptr) != 0)
      Log("page: a script context was cut while it was being dropped");
    c.engine = previous;
  }
  ctx_ = nullptr;
  // Whatever is left (all of it, when the context was cut in the middle of
  // something) is freed without looking at it.
  heap_->FreeAll();
}

size_t ScriptEngine::HeapUsed() const { return heap_->used; }

void ScriptEngine::CollectGarbage() {
  if (ctx_ == nullptr) return;
  Control& c = Ctl();
  ScriptEngine* previous = c.engine;
  c.engine = this;
  const int rc = Jumping(c, HousekeepingNs(budgetMs_), CollectBody, ctx_, nullptr);
  c.engine = previous;
  if (rc != 0) Drop(true);
}

void ScriptEngine::Define(const std::string& name, HostFunction fn) {
  if (ctx_ == nullptr) return;
  functions_.push_back(std::move(fn));
  DefineJob job{name.c_str(), static_cast<int>(functions_.size()) - 1};
  Control& c = Ctl();
  ScriptEngine* previous = c.engine;
  c.engine = this;
  const int rc = Jumping(c, HousekeepingNs(budgetMs_), DefineBody, ctx_, &job);
  c.engine = previous;
  if (rc < 0) Drop(true);
}

ScriptEngine::Outcome ScriptEngine::Guarded(int (*body)(void*, void*), void* arg) {
  Outcome out;
  if (ctx_ == nullptr) {
    out.kind = Outcome::kDead;
    return out;
  }
  Control& c = Ctl();
  Job* job = static_cast<Job*>(arg);
  ScriptEngine* previous = c.engine;
  c.engine = this;
  const int rc = Jumping(c, int64_t(budgetMs_) * 1000000, body, ctx_, arg);
  c.engine = previous;
  if (rc != 0) {
    Drop(true);
    out.kind = Outcome::kStopped;
    return out;
  }
  const std::string text(job->out == nullptr ? "" : job->out, job->out == nullptr ? 0 : job->outLen);
  duk_pop(static_cast<duk_context*>(ctx_));
  if (job->rc != DUK_EXEC_SUCCESS) {
    out.kind = Outcome::kError;
    out.error = text;
  } else if (!job->undefined) {
    out.result = text;
  }
  return out;
}

ScriptEngine::Outcome ScriptEngine::Run(const std::string& code, const std::string& name) {
  Job job;
  job.code = code.data();
  job.codeLen = code.size();
  job.name = name.c_str();
  job.fn = CompileAndRun;
  return Guarded(Body, &job);
}

ScriptEngine::Outcome ScriptEngine::Call(const std::string& name, const std::vector<std::string>& args) {
  Job job;
  job.name = name.c_str();
  job.args = &args;
  job.fn = CallGlobal;
  return Guarded(Body, &job);
}

}  // namespace lb::page
