#pragma once
// The Theis well function W(u) = E1(u) (TH35).

namespace veldo {

// W(u) for u = r^2 S / (4 T t), dimensionless. The argument is taken in double so that the
// caller's single-precision value (or an exact one in checks) is used as it is.
// u <= 0 gives +infinity (u = 0) or a quiet NaN (u < 0); the caller replaces those.
double WELLF(double u);

}  // namespace veldo
