// Object and Weak<T>: the liveness contract every scene thing shares.
//
// A Node or Component may be destroyed while others still refer to it (a tween moving an item,
// a subscription, a station remembering its worker). Such references are Weak<T>: a pointer plus
// a shared liveness token. The token is cleared when the object is actually deleted (at the end
// of the frame in which it was destroyed), after which the handle reads empty. Everything runs on
// the main thread, so the token's count is a plain integer.
#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

namespace cs {

namespace detail {
struct LifeToken {
  std::uint32_t refs = 1;  // the object's own reference plus every Weak that points at it
  bool alive = true;
};
// Out of line on purpose: inlined, g++ 12 cannot see that a copied handle keeps the count above
// zero and reports a use after free that cannot happen.
void ReleaseToken(LifeToken* t);
inline void Release(LifeToken* t) {
  if (t != nullptr) ReleaseToken(t);
}
}  // namespace detail

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() {
    if (_token != nullptr) {
      _token->alive = false;
      detail::Release(_token);
    }
  }

  /// The token shared with weak handles; made on first request so objects nobody watches pay nothing.
  detail::LifeToken* Token() const {
    if (_token == nullptr) _token = new detail::LifeToken();
    return _token;
  }

 private:
  mutable detail::LifeToken* _token = nullptr;
};

/// A reference that reads empty once its target has been deleted.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : _ptr(target), _token(target != nullptr ? target->Token() : nullptr) {
    if (_token != nullptr) ++_token->refs;
  }
  Weak(T& target) : Weak(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Weak(const Weak<U>& other) : Weak(other.Get()) {}
  Weak(const Weak& other) : _ptr(other._ptr), _token(other._token) {
    if (_token != nullptr) ++_token->refs;
  }
  Weak(Weak&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)), _token(std::exchange(other._token, nullptr)) {}
  Weak& operator=(Weak other) noexcept {
    std::swap(_ptr, other._ptr);
    std::swap(_token, other._token);
    return *this;
  }
  ~Weak() { detail::Release(_token); }

  T* Get() const { return (_token != nullptr && _token->alive) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = Weak(); }

 private:
  T* _ptr = nullptr;
  detail::LifeToken* _token = nullptr;
};

}  // namespace cs
