// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rig/rig_choice.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "app/rig/rig_module_loader.h"
#include "app/settings_allowed.h"
#include "platform/module/module_loader.h"
#include "platform/text/text.h"

namespace qx {
namespace {

std::optional<long long> Number(std::string_view digits) {
    long long n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (const char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

bool IsBracketedIPv6(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (const char c : host.substr(1, host.size() - 2))
        if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    return true;
}

// HOST and PORT of HOST[:PORT]; the port is empty when not given.
std::pair<std::string_view, std::string_view> SplitAddress(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || (text.front() == '[' && text.back() == ']'))
        return {text, {}};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

}  // namespace

bool IsRigAddress(std::string_view text) {
    if (text.empty()) return false;
    const auto [host, port] = SplitAddress(text);
    if (!IsHostName(host) && !IsBracketedIPv6(host)) return false;
    if (port.empty()) return text.back() != ':';
    const auto n = Number(port);
    return n && *n >= 1 && *n <= 65535;
}

bool IsRigModel(std::string_view digits) {
    const auto n = Number(digits);
    if (!n || *n < 1 || *n > 1'000'000) return false;
    try {
        return HamlibKnowsModel(static_cast<int>(*n));
    } catch (const ModuleError&) {
        // No model can be checked without the radio module: ChooseRig then
        // refuses the radio, naming the module and why.
        return true;
    }
}

bool IsRigPort(std::string_view text) { return !text.empty() && !HasControlCharacter(text); }

bool IsRigSpeed(std::string_view digits) {
    const auto n = Number(digits);
    return n && *n >= 1 && *n <= 4'000'000;
}

namespace {

bool NeedsPort(int model) {
    try {
        return HamlibModelNeedsPort(model);
    } catch (const ModuleError&) {
        return false;  // ChooseRig refuses the radio, naming the module and why
    }
}

RigChoice RigOfTheSettings(const Settings& settings) {
    const bool network = !settings.rig.empty();
    const bool model = settings.rig_model != 0;
    if (network && model)
        return {.rig = std::nullopt,
                .fault = "--rig and --rig-model name two radios; give only one of them"};
    if (network) {
        std::string address = settings.rig;
        if (SplitAddress(address).second.empty()) address += ":" + std::to_string(kRigctldPort);
        return {.rig = RigConnection{.model = kRigctldModel, .port = address}, .fault = ""};
    }
    if (model && settings.rig_port.empty() && NeedsPort(static_cast<int>(settings.rig_model)))
        return {.rig = std::nullopt, .fault = "--rig-model needs --rig-port DEVICE as well"};
    if (!model && (!settings.rig_port.empty() || settings.rig_speed != 0))
        return {.rig = std::nullopt,
                .fault = "--rig-port and --rig-speed go with --rig-model N, which is not given"};
    if (!model) return {.rig = std::nullopt, .fault = ""};
    return {.rig = RigConnection{.model = static_cast<int>(settings.rig_model),
                                 .port = settings.rig_port,
                                 .speed = static_cast<int>(settings.rig_speed)},
            .fault = ""};
}

}  // namespace

RigChoice ChooseRig(const Settings& settings) {
    RigChoice choice = RigOfTheSettings(settings);
    if (!choice.rig) return choice;
    try {
        (void)TheRigModule();
    } catch (const ModuleError& e) {
        return {.rig = std::nullopt, .fault = e.what()};
    }
    return choice;
}

}  // namespace qx
