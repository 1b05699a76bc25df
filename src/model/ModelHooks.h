#pragma once
// What the model functions need from their caller besides numbers: a way to learn that the
// user asked to stop (Ctrl-K), and a way to show a line on the screen. Both are plain
// callbacks so the functions stay free of the console and of shared state; CALC passes
// one that calls console.LKILL(0) and one that calls console.writeLine.

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace veldo {

// A non-owning reference to a callable (cheap to pass and to call in inner loops). The
// callable must outlive the reference, so it binds only to lvalues.
template <class Sig>
class FunctionRef;

template <class R, class... A>
class FunctionRef<R(A...)> {
 public:
  FunctionRef() = default;
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
           std::is_invocable_r_v<R, F&, A...>)
      FunctionRef(F& f)  // NOLINT(google-explicit-constructor)
      : obj_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, A... a) -> R { return (*static_cast<F*>(o))(std::forward<A>(a)...); }) {}

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

 private:
  void* obj_ = nullptr;
  R (*call_)(void*, A...) = nullptr;
};

// Polled by the long computations; true means "stop now". A default-constructed poll never
// stops. Usage in CALC:  auto kill = [&] { return console.LKILL(0); };  AbortPoll poll(kill);
class AbortPoll {
 public:
  AbortPoll() = default;
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, AbortPoll> && std::is_invocable_r_v<bool, F&>)
      AbortPoll(F& f)
      : ref_(f) {}  // NOLINT(google-explicit-constructor)
  bool operator()() const { return ref_ && ref_(); }

 private:
  FunctionRef<bool()> ref_;
};

// Receives one screen line (without line end). Empty: the line is dropped.
using MessageSink = std::function<void(std::string_view)>;

struct ModelHooks {
  AbortPoll aborted;
  MessageSink printLine;
  void print(std::string_view line) const {
    if (printLine) printLine(line);
  }
};

}  // namespace veldo
