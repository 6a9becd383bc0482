// GBK texts: the one text type of Velmora's core, and the character walk every lookup shares.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A read-only view of GBK bytes. Positions and lengths count bytes; a Chinese character is two bytes.
class GbkView {
public:
    constexpr GbkView() noexcept = default;
    constexpr explicit GbkView(std::string_view bytes) noexcept : m_bytes(bytes) {}

    constexpr std::string_view bytes() const noexcept { return m_bytes; }
    constexpr std::size_t size() const noexcept { return m_bytes.size(); }
    constexpr bool empty() const noexcept { return m_bytes.empty(); }

    // Bytes [pos, pos + count), clamped to the text; an empty view when pos lies past the end.
    constexpr GbkView substr(std::size_t pos, std::size_t count = std::string_view::npos) const noexcept {
        return pos >= m_bytes.size() ? GbkView{} : GbkView{m_bytes.substr(pos, count)};
    }
    constexpr std::size_t find(GbkView needle, std::size_t pos = 0) const noexcept {
        return m_bytes.find(needle.m_bytes, pos);
    }

private:
    std::string_view m_bytes;
};

constexpr bool operator==(GbkView a, GbkView b) noexcept {
    return a.bytes() == b.bytes();
}
constexpr auto operator<=>(GbkView a, GbkView b) noexcept {
    return a.bytes() <=> b.bytes();
}

// An owned GBK text.
class GbkText {
public:
    GbkText() = default;
    explicit GbkText(std::string bytes) noexcept : m_bytes(std::move(bytes)) {}
    GbkText(GbkView view) : m_bytes(view.bytes()) {} // NOLINT(google-explicit-constructor): same encoding

    const std::string& bytes() const noexcept { return m_bytes; }
    GbkView view() const noexcept { return GbkView{m_bytes}; }
    operator GbkView() const noexcept { return view(); } // NOLINT(google-explicit-constructor)

    std::size_t size() const noexcept { return m_bytes.size(); }
    bool empty() const noexcept { return m_bytes.empty(); }

    GbkText& operator+=(GbkView tail) {
        m_bytes.append(tail.bytes());
        return *this;
    }

private:
    std::string m_bytes;
};

inline GbkText operator+(GbkView a, GbkView b) {
    std::string bytes;
    bytes.reserve(a.size() + b.size());
    bytes.append(a.bytes()).append(b.bytes());
    return GbkText{std::move(bytes)};
}
inline GbkText operator+(GbkText&& a, GbkView b) {
    a += b;
    return std::move(a);
}

// A byte above 122 starts a two-byte character when a text is walked character by character.
constexpr bool IsLeadByte(char byte) noexcept {
    return static_cast<unsigned char>(byte) > 122;
}

// The length in bytes of the character of text that starts at pos (below text.size()): two for a lead byte
// followed by another byte, else one.
constexpr std::size_t CharacterSizeAt(GbkView text, std::size_t pos) noexcept {
    return IsLeadByte(text.bytes()[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// True for the blanks that surround typed input: the ASCII space and the full-width space.
bool IsBlankCharacter(GbkView character) noexcept;

// The characters of text in order, each one byte, or two bytes when the first is above 122;
// a last byte above 122 stands alone. Empty for an empty text or a text of ASCII spaces only.
std::vector<GbkText> SplitCharacters(GbkView text);

// The text without the blanks at its beginning and its end; blanks inside are kept.
GbkText TrimBlanks(GbkView text);

// The text as an integer: leading blanks and one sign are allowed, the digits that follow are read and
// anything after them ignored ("12abc" is 12). A text that is no number, the empty one included, is 0;
// values beyond the int range saturate.
int ToInteger(GbkView text) noexcept;

// The decimal text of value.
GbkText FromInteger(long long value);

} // namespace velmora

template <> struct std::hash<velmora::GbkText> {
    std::size_t operator()(const velmora::GbkText& text) const noexcept {
        return std::hash<std::string>{}(text.bytes());
    }
};
