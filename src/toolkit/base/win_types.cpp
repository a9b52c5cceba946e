/*
 * MulDiv moves c's sign onto the product, so rounding adds half the divisor to the magnitude:
 * 7*1/2 gives 4, and -7*1/2 gives -4.
 */
#include "toolkit/base/win_types.h"

#include <climits>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long num = static_cast<long long>(a) * b;
    long long den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const long long half = den / 2;
    const long long q = num >= 0 ? (num + half) / den : -((-num + half) / den);
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}
