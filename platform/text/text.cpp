// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qx {
namespace {

// The decimal digits of a rounded magnitude: value = d1.d2...dn x 10^exponent,
// trailing zeros removed (n >= 1).
struct Decimal {
    char digits[20];
    int count = 0;
    int exponent = 0;
};

template <typename Float>
Decimal ToDecimal(Float magnitude, int significantDigits) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, significantDigits - 1);
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, d.exponent);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// The free-format rule of classic BASIC, as the header states it.
template <typename Float>
std::string NumberText(Float value, int significantDigits, char exponentLetter) {
    std::string text(1, std::signbit(value) && value != 0 ? '-' : ' ');
    if (value == 0) return text += '0';
    if (!std::isfinite(value)) return text += std::isnan(value) ? "NaN" : "Inf";

    const Decimal d = ToDecimal(std::fabs(value), significantDigits);
    const int places = d.count - 1 - d.exponent;
    if (d.exponent < significantDigits && places <= significantDigits) {
        if (d.exponent < 0) {
            text += '.';
            text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            text.append(d.digits, static_cast<std::size_t>(d.count));
        } else {
            const int whole = d.exponent + 1;
            for (int i = 0; i < whole; ++i) text += i < d.count ? d.digits[i] : '0';
            if (d.count > whole) {
                text += '.';
                text.append(d.digits + whole, static_cast<std::size_t>(d.count - whole));
            }
        }
        return text;
    }

    text += d.digits[0];
    if (d.count > 1) {
        text += '.';
        text.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
    }
    text += exponentLetter;
    text += d.exponent < 0 ? '-' : '+';
    const int e = std::abs(d.exponent);
    if (e < 10) text += '0';
    text += std::to_string(e);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SingleToText(float value) { return NumberText(value, 7, 'E'); }

std::string DoubleToText(double value) { return NumberText(value, 15, 'D'); }

double TextToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;

    // The number is copied into the form from_chars reads: no '+', 'e' for the
    // exponent letter.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) number += text[i], anyDigit = true;
    if (i < text.size() && text[i] == '.') {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) number += text[i], anyDigit = true;
    }
    if (!anyDigit) return 0;

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            if (text[j] == '-') exponent += '-';
            ++j;
        }
        const std::size_t firstDigit = j;
        for (; j < text.size() && IsDigit(text[j]); ++j) exponent += text[j];
        if (j > firstDigit) number += exponent;
    }

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here: tell overflow from underflow.
        const bool negativeExponent = number.find("e-") != std::string::npos;
        const bool negative = number[0] == '-';
        if (negativeExponent) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

std::string_view TrimLeadingSpaces(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    return begin == std::string_view::npos ? text.substr(text.size()) : text.substr(begin);
}

std::string IntegerText(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace qx
