// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Field Day exchange: the class (transmitter count 1 and up, category
// letter A-F) and the ARRL/RAC section, or DX for a station outside them.
// The section list is the one in force for the 2026 Field Day.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::fd {

inline constexpr int kSectionListYear = 2026;
inline constexpr std::string_view kDxSection = "DX";

// The ARRL sections, then the RAC sections, in the order of their divisions.
const std::vector<std::string_view>& Sections();
bool IsSection(std::string_view abbreviation);

// "3A", "12F": digits without a leading zero, then one letter A-F.
bool IsFieldDayClass(std::string_view fieldDayClass);

// The exchange received, in a few bytes: each contact holds one.
class Exchange {
public:
    // As many characters as the logger's exchange columns leave for a class.
    static constexpr std::size_t kMaxClassLength = 8;

    // Of a class and a section or DX as `IsFieldDayClass` and `IsSection`
    // take them; nothing for any other, or a longer class.
    static std::optional<Exchange> Of(std::string_view fieldDayClass, std::string_view section);

    std::string_view FieldDayClass() const { return {class_.data(), classLength_}; }  // "3A"
    std::string_view Section() const;  // "CT", or "DX"

private:
    static constexpr std::uint8_t kDx = 0xFF;
    std::array<char, kMaxClassLength> class_{};
    std::uint8_t classLength_ = 0;
    std::uint8_t section_ = kDx;  // its place in `Sections()`, or kDx
};

// The class and section of an exchange as logged, letter case and spaces
// ignored ("3a ct", "3A  CT", "3ACT"); nothing when it is not both.
std::optional<Exchange> ParseExchange(std::string_view logged);

}  // namespace qx::fd
