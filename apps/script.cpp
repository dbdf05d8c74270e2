// Script parsing.
#include "script.hpp"

#include "content/json_text.hpp"
#include "platform/closest_names.hpp"
#include "platform/read_file.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

namespace qt::runner {

namespace {

// Turns script text into a list of Commands, stopping at the first fault. readScriptFile fetches
// the text and parseScript walks its lines: each is checked for hidden bytes, trimmed, skipped
// when blank or a comment, split by tokenize, and matched on its first word, while LineParser
// converts the other tokens. Faults in a line throw ScriptError with file and line, so a caller
// gets a whole Script or none. Only form is judged here; whether an object, field or action exists
// is left to checkScript.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The tokens of one line, with converters that return a good value or throw through fail, so
// callers test nothing afterwards. tok[0] is the command word. `file` is a reference, so a
// LineParser must not outlive the name it was built with.
struct LineParser {
    const std::string& file;
    int line;
    std::vector<std::string> tok;

    // [[noreturn]] lets target, value and op end in a call to fail without a return after it.
    [[noreturn]] void fail(const std::string& m) const { throw ScriptError(file, line, m); }

    // The count includes the command word: "frames 10" is two tokens, hence need(2). It runs
    // before tok is indexed.
    void need(std::size_t n, const char* usage) const {
        if (tok.size() != n) fail(std::string("expected: ") + usage);
    }

    // from_chars stops at the first character it can't use, so "12x" leaves p short of the end and
    // is refused. An empty token, a leading '+' or a value beyond long long is refused too.
    long long integer(const std::string& s, const char* what) const {
        long long v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || p != s.data() + s.size())
            fail(std::string("bad number for ") + what + ": " + s);
        return v;
    }

    double number(const std::string& s, const char* what) const {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // strtod reads "inf" and "nan" and turns 1e400 into infinity; isfinite refuses all three.
        // The end test refuses trailing text such as "1.5x".
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
            fail(std::string("bad number for ") + what + ": " + s);
        return v;
    }

    // A number that becomes a float (screen points, axes): one beyond a float's range is as bad
    // as one beyond a double's, and its conversion would be undefined.
    float floatNumber(const std::string& s, const char* what) const {
        const double v = number(s, what);
        if (std::fabs(v) > double(std::numeric_limits<float>::max()))
            fail(std::string("bad number for ") + what + ": " + s + " (beyond a 32-bit float)");
        return float(v);
    }

    // Strips the '@' but keeps any "#N": "@Door#2" gives "Door#2". The reference is split here
    // only to check its form; checkScript splits it again.
    std::string id(const std::string& s) const {
        if (s.size() < 2 || s[0] != '@') fail("expected an object @id, found " + s);
        ObjectRef ref;
        if (!parseObjectRef(s.substr(1), ref))
            fail("bad object reference " + s + " (@id, or @id#N with N from 1)");
        return s.substr(1);
    }

    // The quoted text of a log look.
    std::string logText(const std::string& s, const char* usage) const {
        // Unquoted text becomes null, so it gets the "quoted text" message below. Quoted text goes
        // through value, which resolves JSON escapes.
        const Json v = s.empty() || s[0] != '"' ? Json(nullptr) : value(s);
        if (!v.is_string()) fail(std::string(usage) + " needs a \"quoted text\"");
        return v.get<std::string>();
    }

    // `at` is the index of the target's first token. With at = 1, "tap @Door" has at + 1 tokens
    // and fills the id, while "tap 100 200" has at + 2 and fills the point.
    Target target(std::size_t at, const char* usage) const {
        if (tok.size() == at + 1 && !tok[at].empty() && tok[at][0] == '@')
            return Target{id(tok[at]), {}};
        if (tok.size() == at + 2)
            return Target{"", Vec2(floatNumber(tok[at], "x"), floatNumber(tok[at + 1], "y"))};
        fail(std::string("expected: ") + usage);
    }

    Json value(const std::string& s) const {
        // The '@' stays in the string, so @Door and "@Door" yield the same Json value.
        if (!s.empty() && s[0] == '@') return s; // a reference, written bare
        try {
            return Json::parse(s);
        } catch (const Json::exception&) { // malformed, or a number out of range (1e400)
            fail("bad value (a number, \"string\", true, false, null or [list]): " + s);
        }
    }

    Op op(const std::string& s) const {
        if (s == "==") return Op::Eq;
        if (s == "!=") return Op::Ne;
        if (s == "<") return Op::Lt;
        if (s == "<=") return Op::Le;
        if (s == ">") return Op::Gt;
        if (s == ">=") return Op::Ge;
        if (s == "~=") return Op::Approx;
        fail("unknown comparison " + s + " (== != < <= > >= ~=)");
    }
};

// TYPE.FIELD or TYPE[N].FIELD: one field of one component, what `set` writes.
bool isFieldPath(const std::string& s) {
    // Moves i past letters, digits and underscores, and is true if it passed at least one. The
    // cast matters because isalnum is undefined for a negative char.
    const auto word = [&](std::size_t& i) {
        const std::size_t from = i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        return i > from;
    };
    // "Mover[2].speed" traced: the first word stops at 5, the digits end at 7, ']' moves i to 8,
    // '.' to 9, and the last word ends at 14, the size. "Mover.pos.x" fails because the last word
    // stops at the second dot.
    std::size_t i = 0;
    if (!word(i)) return false;
    if (i < s.size() && s[i] == '[') {
        const std::size_t from = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // i == from catches "[]", an index without digits.
        if (i == from || i >= s.size() || s[i] != ']') return false;
        ++i;
    }
    if (i >= s.size() || s[i] != '.') return false;
    ++i;
    return word(i) && i == s.size();
}

// Every command word, for the "did you mean" of an unknown one.
const std::vector<std::string> kCommandNames{"frames",  "seconds", "press",   "move",  "tap",
                                             "release", "axis",    "key",     "click", "hover",
                                             "unhover", "call",    "setting", "load",  "restart",
                                             "inspect", "set",     "expect",  "turn",  "slide"};

// When `found` comes back false the returned kind is only a filler and must not be used.
Subject::Kind simpleSubject(const std::string& s, bool& found) {
    found = true;
    if (s == "scene.index") return Subject::Kind::SceneIndex;
    if (s == "scene.name") return Subject::Kind::SceneName;
    if (s == "time.scale") return Subject::Kind::TimeScale;
    if (s == "app.quit") return Subject::Kind::AppQuit;
    if (s == "app.opened") return Subject::Kind::AppOpened;
    if (s == "mixer.volume") return Subject::Kind::MixerVolume;
    if (s == "quality") return Subject::Kind::Quality;
    found = false;
    return Subject::Kind::SceneIndex;
}

} // namespace

// Splits at the last '#', so an id may hold one itself: "a#b#2" is the second "a#b". Without a
// '#', the whole text is the id and N is 1.
bool parseObjectRef(const std::string& text, ObjectRef& out) {
    const auto hash = text.rfind('#');
    if (hash == std::string::npos) {
        out = ObjectRef{text, 1};
        return !text.empty();
    }
    const std::string n = text.substr(hash + 1);
    std::size_t nth = 0;
    const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), nth);
    // Refuses "#2", "Door#", "Door#2x", "Door#0" and an N too large for size_t. `out` is left
    // untouched in these cases.
    if (hash == 0 || n.empty() || ec != std::errc() || p != n.data() + n.size() || nth == 0)
        return false;
    out = ObjectRef{text.substr(0, hash), nth};
    return true;
}

// Quotes and brackets stay in the tokens, because value hands them to the JSON parser. "expect @A
// T.x ~= [1, 2] 0.1" gives six tokens, "[1, 2]" being one.
std::vector<std::string> tokenize(const std::string& line, const std::string& file, int lineNo) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string tok;
        int depth = 0;
        bool inString = false;
        while (i < line.size()) {
            const char c = line[i];
            // Inside a string, blanks and brackets are plain text. A backslash takes the next
            // character with it, so \" does not close the string.
            if (inString) {
                tok += c;
                if (c == '\\' && i + 1 < line.size()) {
                    tok += line[++i];
                } else if (c == '"') {
                    inString = false;
                }
                ++i;
                continue;
            }
            // A blank ends a token only outside brackets. A stray ']' makes depth negative, so the
            // token runs on past blanks and is normally reported as unbalanced below.
            if ((c == ' ' || c == '\t' || c == '\r') && depth == 0) break;
            if (c == '"') inString = true;
            if (c == '[') ++depth;
            if (c == ']') --depth;
            tok += c;
            ++i;
        }
        if (inString) throw ScriptError(file, lineNo, "unterminated string");
        if (depth != 0) throw ScriptError(file, lineNo, "unbalanced [ ]");
        out.push_back(tok);
    }
    return out;
}

namespace {
// Bytes a text editor does not show: named by their code, since printed raw they would cut or
// garble the message (a NUL ends it).
// The length of the well-formed UTF-8 sequence starting at `at` (a byte of 0x80 or more), or 0:
// no stray continuation bytes, overlong forms, surrogates or code points past U+10FFFF.
std::size_t utf8Length(const std::string& s, std::size_t at) {
    // Gives 0 past the end of the string. As 0 lies outside every continuation range, a sequence
    // cut short is refused without a separate length test.
    const auto byte = [&](std::size_t k) {
        return at + k < s.size() ? static_cast<unsigned char>(s[at + k]) : 0u;
    };
    const unsigned c = byte(0);
    std::size_t n;
    unsigned lo = 0x80, hi = 0xBF; // range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // After E0, a second byte below A0 would encode a value under 0x800, which fits in two
        // bytes. After ED, one above 9F would be a surrogate (D800 to DFFF).
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // After F0, a second byte below 90 would encode a value under 0x10000, which fits in three
        // bytes. After F4, one above 8F would pass U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return n;
}

// Takes the untrimmed line, so columns count from its true start, in bytes rather than characters.
// Comment lines are checked as well, since the parser calls this before skipping them.
void refuseHiddenBytes(const std::string& raw, const std::string& file, int lineNo) {
    static const char* const kBoms[][2] = {{"\xEF\xBB\xBF", "a UTF-8 byte-order mark (EF BB BF)"},
                                           {"\xFF\xFE", "a UTF-16 byte-order mark (FF FE)"},
                                           {"\xFE\xFF", "a UTF-16 byte-order mark (FE FF)"}};
    // A UTF-8 mark is itself well-formed UTF-8, so the loop below would let it through and it
    // would stick to the first word. The UTF-16 marks would fail there, but with a less helpful
    // message.
    if (lineNo == 1)
        for (const auto& [bom, name] : kBoms)
            if (raw.rfind(bom, 0) == 0)
                throw ScriptError(file, lineNo,
                                  std::string(name) +
                                      " starts the script: save it as plain UTF-8 without one");
    auto byteCode = [](unsigned char c) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", c);
        return std::string(code);
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // Tab and carriage return pass because trim and tokenize treat them as blanks; a CRLF file
        // leaves a '\r' at the end of each line.
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
            throw ScriptError(file, lineNo,
                              "control byte " + byteCode(c) + " at column " +
                                  std::to_string(i + 1) + " (a script is plain text)");
        if (c < 0x80) continue;
        // Text that is not UTF-8 could not be printed in the runner's JSON lines (nor stored as a
        // settings key): named here, with where it is.
        const std::size_t n = utf8Length(raw, i);
        if (n == 0)
            throw ScriptError(file, lineNo,
                              "invalid UTF-8 byte " + byteCode(c) + " at column " +
                                  std::to_string(i + 1) + " (a script is UTF-8 text)");
        // The loop's own ++i adds the last step: a three-byte sequence at 4 moves i to 6, then to
        // 7.
        i += n - 1;
    }
}
} // namespace

Script parseScript(const std::string& text, const std::string& file) {
    Script s;
    s.file = file;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        refuseHiddenBytes(raw, file, lineNo);
        const std::string line = trim(raw);
        // '#' opens a comment only at the start of a line; elsewhere it belongs to its token, as
        // in @Door#2. A line that gets past this test has at least one token, so tok[0] exists.
        if (line.empty() || line[0] == '#') continue;
        LineParser p{file, lineNo, tokenize(line, file, lineNo)};
        const std::string& w = p.tok[0];
        Command c;
        c.line = lineNo;
        c.text = line;
        using K = Command::Kind;
        if (w == "frames") {
            p.need(2, "frames N");
            c.kind = K::Frames;
            c.count = p.integer(p.tok[1], "frames");
            if (c.count < 0 || c.count > kMaxFrames)
                p.fail("frames needs a count from 0 to " + std::to_string(kMaxFrames));
        } else if (w == "seconds") {
            p.need(2, "seconds S");
            c.kind = K::Seconds;
            c.seconds = p.number(p.tok[1], "seconds");
            // The limit is cast to int so that the message shows 10000000 without the six decimals
            // to_string gives a double.
            if (c.seconds < 0 || c.seconds > kMaxSeconds)
                p.fail("seconds needs 0 to " + std::to_string(int(kMaxSeconds)));
        } else if (w == "press" || w == "move" || w == "tap") {
            c.kind = w == "press" ? K::Press : w == "move" ? K::Move : K::Tap;
            // The joined usage string is a temporary that lives until the call returns, long
            // enough for the pointer target receives.
            c.target = p.target(1, (w + " @id | " + w + " X Y").c_str());
        } else if (w == "turn" || w == "slide") {
            const bool turn = w == "turn";
            p.need(3, turn ? "turn @Pivot DEGREES" : "slide @Handle AMOUNT");
            c.kind = turn ? K::Turn : K::Slide;
            c.target.id = p.id(p.tok[1]);
            c.amount = p.floatNumber(p.tok[2], turn ? "DEGREES" : "AMOUNT");
        } else if (w == "release") {
            p.need(1, "release");
            c.kind = K::Release;
        } else if (w == "axis") {
            if (p.tok.size() == 2 && p.tok[1] == "off") {
                c.kind = K::AxisOff;
            } else {
                p.need(3, "axis DX DY");
                c.kind = K::Axis;
                c.axes = Vec2(p.floatNumber(p.tok[1], "DX"), p.floatNumber(p.tok[2], "DY"));
            }
        } else if (w == "key") {
            // The token count decides first: "key down W" holds a key down, while "key down" alone
            // is a Key command for a key named "down". Key names are not checked here.
            if (p.tok.size() == 3 && (p.tok[1] == "down" || p.tok[1] == "up")) {
                c.kind = p.tok[1] == "down" ? K::KeyDown : K::KeyUp;
                c.name = p.tok[2];
            } else {
                p.need(2, "key NAME | key down NAME | key up NAME");
                c.kind = K::Key;
                c.name = p.tok[1];
            }
        } else if (w == "click" || w == "hover" || w == "unhover") {
            p.need(2, (w + " @id").c_str());
            c.kind = w == "click" ? K::Click : w == "hover" ? K::Hover : K::Unhover;
            c.target.id = p.id(p.tok[1]);
        } else if (w == "call") {
            if (p.tok.size() != 3 && p.tok.size() != 4)
                p.fail("expected: call @id TYPE.ACTION [ARG]");
            c.kind = K::Call;
            c.target.id = p.id(p.tok[1]);
            c.name = p.tok[2];
            // checkScript splits the name at its first dot; without one, type and action would
            // both come out as the whole name.
            if (c.name.find('.') == std::string::npos)
                p.fail("expected TYPE.ACTION, found " + c.name);
            // The argument stays raw because its kind depends on the action, known only to the
            // type registry. actionArgument converts it later.
            if (p.tok.size() == 4) {
                c.hasArg = true;
                c.arg = p.tok[3];
            }
        } else if (w == "setting") {
            p.need(3, "setting KEY VALUE");
            c.kind = K::Setting;
            c.name = p.tok[1];
            const long long v = p.integer(p.tok[2], "setting");
            // Tested while still a long long, before the narrowing to int: 2147483648 is refused
            // rather than changed.
            if (v < INT32_MIN || v > INT32_MAX) p.fail("setting values are 32-bit integers");
            c.intValue = int(v);
        } else if (w == "load") {
            p.need(2, "load INDEX|NAME");
            c.kind = K::Load;
            const std::string& a = p.tok[1];
            // A leading digit or '-' means an index, so a scene name starting with either has to
            // be quoted: load 2 is an index, load "2" a name. Whether the index exists is not
            // checked here.
            if (!a.empty() && (std::isdigit(static_cast<unsigned char>(a[0])) || a[0] == '-')) {
                c.byIndex = true;
                const long long v = p.integer(a, "load");
                if (v < INT32_MIN || v > INT32_MAX) p.fail("bad number for load: " + a);
                c.intValue = int(v);
            } else {
                c.name = a.size() >= 2 && a.front() == '"' ? p.value(a).get<std::string>() : a;
            }
        } else if (w == "restart") {
            p.need(1, "restart");
            c.kind = K::Restart;
        } else if (w == "inspect" && p.tok.size() >= 2 && p.tok[1] == "frame") {
            // Has to come before the general inspect branch, which would refuse "frame" for
            // lacking an '@'.
            p.need(2, "inspect frame");
            c.kind = K::Inspect;
            c.subject = Subject{Subject::Kind::Frame, "", ""};
        } else if (w == "inspect") {
            if (p.tok.size() != 2 && p.tok.size() != 3)
                p.fail("expected: inspect @id [PATH] | inspect frame");
            c.kind = K::Inspect;
            c.subject =
                Subject{Subject::Kind::Object, p.id(p.tok[1]), p.tok.size() == 3 ? p.tok[2] : ""};
        } else if (w == "set") {
            p.need(4, "set @id TYPE.FIELD VALUE");
            c.kind = K::Set;
            c.subject = Subject{Subject::Kind::Object, p.id(p.tok[1]), p.tok[2]};
            // Tests the shape only; checkSetPath later looks up the type and the field.
            if (!isFieldPath(p.tok[2]))
                p.fail("expected TYPE.FIELD or TYPE[N].FIELD, found " + p.tok[2]);
            c.value = p.value(p.tok[3]);
        } else if (w == "expect") {
            c.kind = K::Expect;
            if (p.tok.size() < 2) p.fail("expected: expect SUBJECT OP VALUE");
            // Index of the comparison operator. Each branch that reaches the shared code after the
            // chain sets it; the log forms store their command and continue instead.
            std::size_t at;
            bool simple = false;
            const Subject::Kind sk = simpleSubject(p.tok[1], simple);
            if (p.tok[1] == "log" || p.tok[1] == "nolog") {
                const bool no = p.tok[1] == "nolog";
                p.need(3, no ? "expect nolog \"TEXT\"" : "expect log \"TEXT\"");
                c.subject = Subject{no ? Subject::Kind::NoLog : Subject::Kind::Log, "",
                                    p.logText(p.tok[2], no ? "expect nolog" : "expect log")};
                s.commands.push_back(std::move(c));
                continue;
            } else if (p.tok[1] == "log.count") {
                p.need(5, "expect log.count \"TEXT\" OP N");
                c.subject =
                    Subject{Subject::Kind::LogCount, "", p.logText(p.tok[2], "expect log.count")};
                c.op = p.op(p.tok[3]);
                // A count is a whole number, and the fixed five tokens leave no place for a
                // tolerance.
                if (c.op == Op::Approx) p.fail("expect log.count compares with == != < <= > >=");
                const long long n = p.integer(p.tok[4], "log.count");
                if (n < 0) p.fail("expect log.count needs a count from 0");
                c.value = n;
                s.commands.push_back(std::move(c));
                continue;
            } else if (!p.tok[1].empty() && p.tok[1][0] == '@') {
                if (p.tok.size() < 3) p.fail("expected: expect @id PATH OP VALUE");
                c.subject = Subject{Subject::Kind::Object, p.id(p.tok[1]), p.tok[2]};
                at = 3;
            } else if (p.tok[1] == "setting") {
                if (p.tok.size() < 3) p.fail("expected: expect setting KEY OP VALUE");
                c.subject = Subject{Subject::Kind::Setting, "", p.tok[2]};
                at = 3;
            } else if (simple) {
                c.subject = Subject{sk, "", ""};
                at = 2;
            } else {
                p.fail(
                    "unknown subject " + p.tok[1] +
                    didYouMean(p.tok[1],
                               {"log", "nolog", "log.count", "setting", "scene.index", "scene.name",
                                "time.scale", "app.quit", "app.opened", "mixer.volume", "quality"},
                               "", ""));
            }
            // Operator and value must both be there. In "expect @A T.x ~= 1 0.01", at is 3 and the
            // six tokens equal at + 3, so the last is the tolerance; without it the default 1e-4
            // stays.
            if (p.tok.size() < at + 2) p.fail("expected: expect SUBJECT OP VALUE");
            c.op = p.op(p.tok[at]);
            c.value = p.value(p.tok[at + 1]);
            if (p.tok.size() == at + 3) {
                if (c.op != Op::Approx) p.fail("only ~= takes a tolerance");
                c.tolerance = p.number(p.tok[at + 2], "tolerance");
            } else if (p.tok.size() > at + 3) {
                p.fail("too many words after the value");
            }
        } else {
            p.fail("unknown command " + w + didYouMean(w, kCommandNames, "", ""));
        }
        s.commands.push_back(std::move(c));
    }
    return s;
}

Script readScriptFile(const std::string& name) {
    if (name == "-") {
        std::ostringstream ss;
        // Reads standard input to its end before parsing. Empty input leaves an empty string,
        // which parses to a script without commands.
        ss << std::cin.rdbuf();
        return parseScript(ss.str(), "<stdin>");
    }
    std::string text;
    // A LoadError rather than a ScriptError, since a file that can't be read has no line to name.
    if (auto why = readRegularFile(name, text)) throw LoadError(name + ": " + *why);
    return parseScript(text, name);
}

} // namespace qt::runner
