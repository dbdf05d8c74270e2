// A recursive reader that keeps offsets; the text it is given has passed the content parser, so
// it only has to find its way, not judge.
#include "json_spans.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace qt::runner {

namespace {

// Finds the byte range of every value in a JSON text in one pass from left to right. scanSpans
// calls value() once for the root and then finish(), and both move the one cursor, at_. value()
// calls itself for each key, member and item, and leaves the cursor just past what it read, so the
// caller goes on from there. The offsets count bytes of the text given to scanSpans and fit no
// other text.
class Scanner {
  public:
    explicit Scanner(const std::string& t) : t_(t) {}

    JsonSpan value() {
        skip();
        if (at_ >= t_.size()) fail();
        JsonSpan s;
        // Taken after skip(), so the space before a value stays outside its span: in `{"a": 12}`
        // the number gets begin 6 and end 8.
        s.begin = at_;
        const char c = t_[at_];
        if (c == '{') {
            s.kind = JsonSpan::Kind::Object;
            ++at_;
            skip();
            if (peek() == '}') {
                ++at_;
            } else {
                for (;;) {
                    skip();
                    // A key is read like any other value, which decodes its escapes; only its text
                    // is kept, not its offsets.
                    JsonSpan key = value();
                    if (key.kind != JsonSpan::Kind::String) fail();
                    skip();
                    expect(':');
                    JsonSpan v = value();
                    s.members.push_back({std::move(key.text), std::move(v)});
                    skip();
                    if (peek() == ',') {
                        ++at_;
                        continue;
                    }
                    expect('}');
                    break;
                }
            }
        } else if (c == '[') {
            s.kind = JsonSpan::Kind::Array;
            ++at_;
            skip();
            if (peek() == ']') {
                ++at_;
            } else {
                for (;;) {
                    s.items.push_back(value());
                    skip();
                    if (peek() == ',') {
                        ++at_;
                        continue;
                    }
                    expect(']');
                    break;
                }
            }
        } else if (c == '"') {
            s.kind = JsonSpan::Kind::String;
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. That double step can pass the end of the text, hence >= in the check below.
            ++at_;
            while (at_ < t_.size() && t_[at_] != '"') at_ += t_[at_] == '\\' ? 2 : 1;
            if (at_ >= t_.size()) fail();
            ++at_;
            // The slice still has its quotes, so it is a JSON text of its own and the library
            // decodes the escapes.
            s.text = nlohmann::json::parse(t_.substr(s.begin, at_ - s.begin)).get<std::string>();
        } else {
            // A number, true, false or null runs to the next delimiter; its spelling is not
            // checked and its kind stays Other.
            while (at_ < t_.size() &&
                   std::string_view(",]} \t\r\n").find(t_[at_]) == std::string_view::npos)
                ++at_;
        }
        s.end = at_;
        return s;
    }

    void finish() {
        skip();
        if (at_ != t_.size()) fail();
    }

  private:
    // The NUL at the end of the text matches no bracket or comma, so a text cut short ends in
    // expect()'s failure, not in a read past the end.
    char peek() const { return at_ < t_.size() ? t_[at_] : '\0'; }
    void skip() {
        while (at_ < t_.size() &&
               (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\r' || t_[at_] == '\n'))
            ++at_;
    }
    void expect(char c) {
        if (peek() != c) fail();
        ++at_;
    }
    [[noreturn]] void fail() const {
        throw std::runtime_error("unexpected text at byte " + std::to_string(at_));
    }

    const std::string& t_;
    std::size_t at_ = 0;
};

} // namespace

// The first of duplicate keys wins. A value that is not an object has no members and gives
// nullptr. The pointer leads into this span's own vector, so it lasts only as long as that does.
const JsonSpan* JsonSpan::member(const std::string& key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

JsonSpan scanSpans(const std::string& text) {
    Scanner s(text);
    JsonSpan root = s.value();
    s.finish();
    return root;
}

} // namespace qt::runner
