/*
 * Turns a message's date text into a UTC time point. GetCreateDateTime hands the text to Parse,
 * which moves one position through it with Number and Take and gives nothing at the first
 * mismatch; GetCreateDateTime then falls back to ZeroDateTime.
 */
#include "server/data/SupportChatMessageData.h"

#include <cctype>
#include <string_view>

namespace Server::Data {

namespace {

using namespace std::chrono;

// Reads exactly `digits` decimal digits at `at`.
bool Number(std::string_view text, std::size_t& at, int digits, int& value) {
    // Checked before any character is read, and the position moves only after the last digit is
    // accepted, so a failure leaves it unchanged.
    if (at + static_cast<std::size_t>(digits) > text.size()) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        char c = text[at + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += static_cast<std::size_t>(digits);
    return true;
}

bool Take(std::string_view text, std::size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

std::optional<SupportChatMessageData::DateTime> Parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The separator's place picks the layout: a dash at index 4 means year first, a slash at index
    // 2 month first. The length test comes first so that both indexes exist.
    if (text.size() >= 10 && text[4] == '-') {
        if (!Number(text, at, 4, y) || !Take(text, at, '-') || !Number(text, at, 2, mo) || !Take(text, at, '-') ||
            !Number(text, at, 2, d))
            return std::nullopt;
    } else if (text.size() >= 10 && text[2] == '/') {
        if (!Number(text, at, 2, mo) || !Take(text, at, '/') || !Number(text, at, 2, d) || !Take(text, at, '/') ||
            !Number(text, at, 4, y))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    microseconds fraction{0};
    minutes offset{0};
    // A bare date skips this block and stands for midnight UTC.
    if (at < text.size()) {
        if (!Take(text, at, 'T') && !Take(text, at, ' ')) return std::nullopt;
        if (!Number(text, at, 2, h) || !Take(text, at, ':') || !Number(text, at, 2, mi)) return std::nullopt;
        if (Take(text, at, ':')) {
            if (!Number(text, at, 2, s)) return std::nullopt;
            if (Take(text, at, '.')) {
                long long micros = 0;
                int digits = 0;
                while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                    // Digits past the sixth are consumed but not kept: .1234567 gives 123456.
                    if (digits < 6) micros = micros * 10 + (text[at] - '0');
                    ++digits;
                    ++at;
                }
                if (digits == 0) return std::nullopt;
                // Pads to microseconds: .5 is read as 5, then multiplied by ten five times, giving
                // 500000.
                for (int i = digits; i < 6; ++i) micros *= 10;
                fraction = microseconds(micros);
            }
        }
        if (Take(text, at, 'Z')) {
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            int sign = text[at] == '-' ? -1 : 1;
            ++at;
            int oh = 0, om = 0;
            if (!Number(text, at, 2, oh) || !Take(text, at, ':') || !Number(text, at, 2, om)) return std::nullopt;
            // The sign covers hours and minutes together: -05:30 gives -330.
            offset = minutes(sign * (oh * 60 + om));
        }
        if (at != text.size()) return std::nullopt;
    }
    year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Number checks digits only, so ranges are checked here; ok() turns down 2023-02-29.
    if (!date.ok() || y < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // Subtracting the offset gives UTC: 12:30 at +02:00 becomes 10:30.
    return sys_days(date) + hours(h) + minutes(mi) + seconds(s) + fraction - offset;
}

}  // namespace

SupportChatMessageData::DateTime SupportChatMessageData::ZeroDateTime() {
    return sys_days(year(1) / January / 1);
}

SupportChatMessageData::DateTime SupportChatMessageData::GetCreateDateTime() const {
    if (!created || created->empty()) return ZeroDateTime();
    return Parse(*created).value_or(ZeroDateTime());
}

}  // namespace Server::Data
