/*
 * Loads a JSON asset and lets loaders walk it with errors that point at the exact spot. The
 * constructor reads the text, parses it into a tree, then scans the same text again to record the
 * offset of each value under its JSON pointer. An AssetNode pairs a value in that tree with its
 * pointer and a readable path, and indexing extends both. When a check fails, fail() asks the
 * reader to turn the pointer into a line and column. Nodes refer to the reader and its tree, so
 * the reader must outlive them.
 */
#include "platform/anim/AnimAssetReader.hpp"
#include "platform/core/JsonText.hpp"

#include <fstream>
#include <sstream>

namespace bq {

using nlohmann::json;

namespace {

// A JSON pointer separates its parts with '/', so a key holding one must be escaped: "wing/left"
// becomes "wing~1left". Going character by character in one pass keeps the '~' of an added "~1"
// from being escaped again.
std::string escapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

const char* typeName(const json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    if (j.is_string()) return "a string";
    if (j.is_boolean()) return "true or false";
    if (j.is_number()) return "a number";
    return "null";
}

// Walks text that the JSON parser has already accepted, so it only needs to find where values start.
class PositionScanner {
public:
    // Keeps references only, so the text and the map must outlive the scanner.
    PositionScanner(const std::string& text, std::unordered_map<std::string, std::size_t>& out)
        : text_(text), out_(out) {}

    // Records where the value at pos_ starts, then moves pos_ just past it, calling itself for
    // members and items. For {"a":[5]} it stores "" at 0, "/a" at 5 and "/a/0" at 6.
    void value(const std::string& pointer) {
        skipSpace();
        // A repeated key overwrites the offset stored for the earlier one.
        out_[pointer] = pos_;
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            for (;;) {
                skipSpace();
                if (pos_ >= text_.size() || text_[pos_] == '}') break;
                const std::string key = readString();
                skipSpace();
                ++pos_; // ':'
                // The key must be escaped exactly as AssetNode::operator[] does it, or place()
                // would not find the entry.
                value(pointer + "/" + escapePointerToken(key));
                skipSpace();
                if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
            }
            ++pos_;
        } else if (c == '[') {
            ++pos_;
            for (std::size_t i = 0;; ++i) {
                skipSpace();
                if (pos_ >= text_.size() || text_[pos_] == ']') break;
                value(pointer + "/" + std::to_string(i));
                skipSpace();
                if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
            }
            ++pos_;
        } else if (c == '"') {
            readString();
        } else {
            // A number, true, false or null has no closing mark; it runs until a comma, a bracket,
            // a brace or white space.
            while (pos_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[pos_]) == std::string_view::npos)
                ++pos_;
        }
    }

private:
    void skipSpace() {
        while (pos_ < text_.size() && std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
    }
    // Keys are compared with the parser's own strings; escapes other than \uXXXX are undone.
    std::string readString() {
        std::string out;
        ++pos_; // opening quote
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) {
                // Consuming the escaped character here keeps an escaped quote from ending the
                // string early.
                const char e = text_[++pos_];
                switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u':
                    out += "\\u";
                    break;
                default:
                    out += e;
                    break;
                }
            } else {
                out += text_[pos_];
            }
            ++pos_;
        }
        ++pos_; // closing quote
        return out;
    }

    const std::string& text_;
    std::unordered_map<std::string, std::size_t>& out_;
    std::size_t pos_ = 0;
};

} // namespace

AnimAssetReader::AnimAssetReader(const std::filesystem::path& file) : file_(file) {
    // Binary mode avoids newline translation, so offsets count the bytes really in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AnimAssetError(file.string() + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    text_ = buffer.str();
    try {
        tree_ = JsonText::parse(text_);
    } catch (const JsonTextError& e) {
        // The parser's position is optional; without one the message names just the file.
        if (e.position()) throw AnimAssetError(file.string() + ":" + e.position()->compact() + ": " + e.problem());
        throw AnimAssetError(file.string() + ": " + e.problem());
    }
    // Must come after a successful parse, because the scanner does no syntax checks of its own.
    index();
}

void AnimAssetReader::index() { PositionScanner(text_, positions_).value(""); }

// Stored offsets become line and column only on request, so a file that loads without errors never
// pays for that conversion.
std::string AnimAssetReader::place(const std::string& pointer) const {
    auto it = positions_.find(pointer);
    if (it == positions_.end()) return file_.string();
    return file_.string() + ":" + TextPosition::of(text_, it->second).compact();
}

// A missing member fails at the parent's place, since the member has none. From "layers[0]", the
// key "states" gives the pointer "/layers/0/states" and the readable path "layers[0].states";
// directly under the root the path is just the key.
AssetNode AssetNode::operator[](const std::string& key) const {
    const nlohmann::json& o = object();
    auto it = o.find(key);
    if (it == o.end()) fail("\"" + key + "\" is missing");
    return AssetNode(*reader_, *it, pointer_ + "/" + escapePointerToken(key),
                     where_ == "top level" ? key : where_ + "." + key);
}

AssetNode AssetNode::operator[](std::size_t index) const {
    const nlohmann::json& a = array();
    // Checked before a[index], which on a const array does no bounds check itself.
    if (index >= a.size()) fail("has no item " + std::to_string(index));
    return AssetNode(*reader_, a[index], pointer_ + "/" + std::to_string(index),
                     where_ + "[" + std::to_string(index) + "]");
}

const nlohmann::json& AssetNode::object() const {
    if (!value_->is_object()) fail(std::string("expected an object, got ") + typeName(*value_));
    return *value_;
}

const nlohmann::json& AssetNode::array() const {
    if (!value_->is_array()) fail(std::string("expected an array, got ") + typeName(*value_));
    return *value_;
}

std::string AssetNode::string() const {
    if (!value_->is_string()) fail(std::string("expected a string, got ") + typeName(*value_));
    return value_->get<std::string>();
}

// Integers are accepted too and converted to float.
float AssetNode::number() const {
    if (!value_->is_number()) fail(std::string("expected a number, got ") + typeName(*value_));
    return value_->get<float>();
}

bool AssetNode::boolean() const {
    if (!value_->is_boolean()) fail(std::string("expected true or false, got ") + typeName(*value_));
    return value_->get<bool>();
}

// The fallback covers only an absent member. One that is present with the wrong type, null
// included, still fails at its own place; the number and boolean forms below behave alike.
std::string AssetNode::string(const std::string& key, const std::string& fallback) const {
    return has(key) ? (*this)[key].string() : fallback;
}

float AssetNode::number(const std::string& key, float fallback) const {
    return has(key) ? (*this)[key].number() : fallback;
}

bool AssetNode::boolean(const std::string& key, bool fallback) const {
    return has(key) ? (*this)[key].boolean() : fallback;
}

// Produces lines such as file:3:14: layers[0]: "name" is missing.
void AssetNode::fail(const std::string& what) const {
    throw AnimAssetError(reader_->place(pointer_) + ": " + where_ + ": " + what);
}

} // namespace bq
