#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Qt does not let exceptions pass through its event and signal delivery, so every handler
// that may end in the silent abort or an error runs inside this boundary: the abort is
// dropped, any other error shown in an error box, and nothing reaches Qt.
//
// Use: SafeConnect(button, &QPushButton::clicked, this, &TFrame::Btn_UploadClick) wherever
// you would write connect(); Guarded(lambda) for singleShot/invokeMethod; RunGuarded for
// event overrides.

// Shows what a handler let escape (nothing for the silent abort).
void ReportHandlerException(std::exception_ptr error);

// Runs one handler; returns false when it ended in an exception (already reported).
template <typename F>
bool RunGuarded(F&& handler) noexcept {
  try {
    std::invoke(std::forward<F>(handler));
    return true;
  } catch (...) {
    ReportHandlerException(std::current_exception());
    return false;
  }
}

namespace safe_connect_detail {

// Calls the slot with as many of the signal's leading arguments as it takes, as Qt does.
template <typename F, typename Tuple, std::size_t... I>
void CallPrefix(F& slot, Tuple& args, std::index_sequence<I...>) {
  std::invoke(slot, std::get<I>(args)...);
}

template <typename F, typename Tuple, std::size_t... I>
constexpr bool TakesPrefix(std::index_sequence<I...>) {
  return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

template <std::size_t N, typename F, typename Tuple>
void CallLeading(F& slot, Tuple& args) {
  if constexpr (TakesPrefix<F, Tuple>(std::make_index_sequence<N>{})) {
    CallPrefix(slot, args, std::make_index_sequence<N>{});
  } else {
    static_assert(N > 0, "the slot takes none of the signal's arguments");
    CallLeading<N - 1>(slot, args);
  }
}

}  // namespace safe_connect_detail

// A callable that runs `slot` inside the boundary; extra arguments are dropped from the end.
template <typename F>
auto Guarded(F slot) {
  return [slot = std::move(slot)](auto&&... args) mutable {
    RunGuarded([&] {
      auto tuple = std::forward_as_tuple(args...);
      safe_connect_detail::CallLeading<sizeof...(args)>(slot, tuple);
    });
  };
}

// connect() for handlers: a member function of `receiver` or any callable.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection SafeConnect(Sender* sender, Signal signal, Receiver* receiver, Slot slot,
                                    Qt::ConnectionType type = Qt::AutoConnection) {
  if constexpr (std::is_member_function_pointer_v<Slot>) {
    return QObject::connect(
        sender, signal, receiver,
        Guarded([receiver, slot](auto&&... args) -> decltype(std::invoke(
                                                     slot, receiver,
                                                     std::forward<decltype(args)>(args)...)) {
          return std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
        }),
        type);
  } else {
    return QObject::connect(sender, signal, receiver, Guarded(std::move(slot)), type);
  }
}
