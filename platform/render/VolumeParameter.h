// VolumeParameter and its typed kinds: one setting of a volume component (a post-processing
// mode, an intensity), with an override flag.
//
// In a volume's profile a parameter only counts when `overrideState` is set; the stack starts
// from the component's defaults and blends in the overriding parameters of each active volume by
// that volume's weight (VolumeStack.h). How a kind blends:
//   BoolParameter          takes the overriding value as soon as the weight is above 0
//   IntParameter           from + (to − from) × t, truncated toward zero
//   FloatParameter         from + (to − from) × t
//   Clamped…               the same, and every value (set, overridden or blended) is clamped to
//                          [min, max], so an out-of-range mode can never be set.
// The kinds form one small family and live together in this header.
#pragma once
#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace cs {

class VolumeParameter {
 public:
  virtual ~VolumeParameter() = default;

  bool overrideState = false;

  /// Moves this parameter's value towards `to`'s (a parameter of the same kind) by t in [0, 1].
  virtual void Interpolate(const VolumeParameter& to, float t) = 0;
  /// Copies the value of a parameter of the same kind (not its override state).
  virtual void SetValueFrom(const VolumeParameter& other) = 0;

 protected:
  explicit VolumeParameter(bool overrides) : overrideState(overrides) {}
  VolumeParameter(const VolumeParameter&) = default;
  VolumeParameter& operator=(const VolumeParameter&) = default;
};

template <class T>
class VolumeParameterOf : public VolumeParameter {
 public:
  T Value() const { return _value; }
  virtual void SetValue(T value) { _value = value; }
  /// Sets the value and marks it as overriding.
  void Override(T value) {
    overrideState = true;
    SetValue(value);
  }
  void SetValueFrom(const VolumeParameter& other) override { SetValue(Cast(other).Value()); }

 protected:
  VolumeParameterOf(T value, bool overrides) : VolumeParameter(overrides), _value(value) {}
  // Parameters are matched by their place in components of one type, so the kinds always agree.
  static const VolumeParameterOf& Cast(const VolumeParameter& p) { return static_cast<const VolumeParameterOf&>(p); }

  T _value;
};

class BoolParameter : public VolumeParameterOf<bool> {
 public:
  explicit BoolParameter(bool value, bool overrides = false) : VolumeParameterOf(value, overrides) {}
  void Interpolate(const VolumeParameter& to, float t) override {
    if (t > 0.0f) SetValue(Cast(to).Value());
  }
};

class IntParameter : public VolumeParameterOf<int> {
 public:
  explicit IntParameter(int value, bool overrides = false) : VolumeParameterOf(value, overrides) {}
  void Interpolate(const VolumeParameter& to, float t) override {
    const float from = static_cast<float>(_value);
    SetValue(static_cast<int>(from + (static_cast<float>(Cast(to).Value()) - from) * t));
  }
};

class ClampedIntParameter : public IntParameter {
 public:
  ClampedIntParameter(int value, int min, int max, bool overrides = false)
      : IntParameter(std::clamp(value, min, max), overrides), _min(min), _max(max) {}
  int Min() const { return _min; }
  int Max() const { return _max; }
  void SetValue(int value) override { _value = std::clamp(value, _min, _max); }

 private:
  int _min, _max;
};

class FloatParameter : public VolumeParameterOf<float> {
 public:
  explicit FloatParameter(float value, bool overrides = false) : VolumeParameterOf(value, overrides) {}
  void Interpolate(const VolumeParameter& to, float t) override { SetValue(_value + (Cast(to).Value() - _value) * t); }
};

class ClampedFloatParameter : public FloatParameter {
 public:
  ClampedFloatParameter(float value, float min, float max, bool overrides = false)
      : FloatParameter(Clamp(value, min, max), overrides), _min(min), _max(max) {}
  float Min() const { return _min; }
  float Max() const { return _max; }
  /// NaN reads as the minimum.
  void SetValue(float value) override { _value = Clamp(value, _min, _max); }

 private:
  static float Clamp(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
  float _min, _max;
};

}  // namespace cs
