#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

// A stream buffer that hands each finished line, without its line break, to a function: the way the
// browser build sends the match trace and the autopilot's report to the page.
class PageLines : public std::streambuf {
public:
    explicit PageLines(std::function<void(std::string_view)> onLine) : _onLine(std::move(onLine)) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            _onLine(_line);
            _line.clear();
        } else {
            _line += traits_type::to_char_type(c);
        }
        return c;
    }

private:
    std::function<void(std::string_view)> _onLine;
    std::string _line;
};
