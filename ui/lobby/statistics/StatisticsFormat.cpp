#include "ui/lobby/statistics/StatisticsFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Tessary::UI {

float StatisticsFormat::Ratio(int wins, int losses) {
    if (losses >= 1) return static_cast<float>(wins) / static_cast<float>(losses);
    return static_cast<float>(wins);
}

float StatisticsFormat::RingFill(int wins, int losses) {
    if (losses >= 1) return static_cast<float>(wins) / static_cast<float>(wins + losses);
    return wins != 0 ? 1.0f : 0.5f;
}

std::string StatisticsFormat::TwoDecimals(float value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // The shortest digits that read back as this float, in fixed notation: rounding those (and not
    // the binary value, which for 0.125 is exact and would round to even) gives what a player
    // expects of a figure.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (error != std::errc()) return "0.00";
    std::string digits(buffer, end);
    std::size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    bool up = fraction[2] >= '5';
    std::string number = whole + fraction.substr(0, 2);
    if (up) {
        int i = static_cast<int>(number.size()) - 1;
        while (i >= 0 && number[i] == '9') number[i--] = '0';
        if (i >= 0) ++number[i];
        else number.insert(number.begin(), '1');
    }
    std::string text = number.substr(0, number.size() - 2) + "." + number.substr(number.size() - 2);
    bool zero = text.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + text;
}

}  // namespace Tessary::UI
