// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/runtime_error.h"

namespace qx {

RuntimeError IllegalFunctionCall() {
    return RuntimeError(kIllegalFunctionCall, "Illegal function call");
}

RuntimeError InvalidPropertyArrayIndex() {
    return RuntimeError(kInvalidPropertyArrayIndex, "Invalid property array index");
}

}  // namespace qx
