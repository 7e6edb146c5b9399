// The HTML reader: a small program of its own in which the importers' HTML5
// parser (Gumbo) reads the descriptions of other shops. Debian builds Gumbo
// with its assertions on, and some malformed documents end the process that
// parses them; here they end only this reader, which the program starts
// again for the next description (tools/import/services/html_reader_process.h).
//
// It reads requests from its standard input and answers each on its
// standard output, until the input ends. A request is the length of the
// document (4 bytes, little-endian) and the document in UTF-8; the answer
// is the length of the reply and the reply: the content of the document's
// body in document order, as records
//   'T' length text              a text, white space or CDATA node
//   'E' tag(2) namespace(1) count(1) then count times: length name length value
//                                an element starts (only the attributes the
//                                importers read are sent)
//   'X'                          the element last started ends
// with every length and tag little-endian (lengths 4 bytes). Comments and
// the content of templates are left out.
#include <gumbo.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool htmlReaderRead(char* data, size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(STDIN_FILENO, data, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool htmlReaderWrite(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(STDOUT_FILENO, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

void htmlReaderPut(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void htmlReaderPutText(std::string& out, const char* text) {
  const size_t size = std::strlen(text);
  htmlReaderPut(out, static_cast<std::uint32_t>(size), 4);
  out.append(text, size);
}

// The attributes the importers read: a link's address, a picture's
// addresses and its alt text.
bool htmlReaderWanted(const char* name) {
  for (const char* wanted : {"href", "src", "data-src", "srcset", "data-srcset", "alt"})
    if (std::strcmp(name, wanted) == 0) return true;
  return false;
}

void htmlReaderElement(std::string& out, const GumboElement& element) {
  out += 'E';
  htmlReaderPut(out, static_cast<std::uint32_t>(element.tag), 2);
  htmlReaderPut(out, static_cast<std::uint32_t>(element.tag_namespace), 1);
  std::vector<const GumboAttribute*> attributes;
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    if (htmlReaderWanted(attribute->name) && attributes.size() < 255) attributes.push_back(attribute);
  }
  htmlReaderPut(out, static_cast<std::uint32_t>(attributes.size()), 1);
  for (const GumboAttribute* attribute : attributes) {
    htmlReaderPutText(out, attribute->name);
    htmlReaderPutText(out, attribute->value);
  }
}

// The records of the body's content; the walk keeps its own stack, so no
// depth of nesting runs out of the program's.
std::string htmlReaderBody(const GumboOutput* output) {
  std::string out;
  const GumboNode* body = nullptr;
  const GumboVector& top = output->root->v.element.children;
  for (unsigned i = 0; i < top.length && body == nullptr; ++i) {
    const auto* child = static_cast<const GumboNode*>(top.data[i]);
    if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) body = child;
  }
  if (body == nullptr) return out;
  struct Frame {
    const GumboNode* node;
    unsigned next;
  };
  std::vector<Frame> stack{{body, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const GumboVector& children = frame.node->v.element.children;
    if (frame.next >= children.length) {
      if (stack.size() > 1) out += 'X';
      stack.pop_back();
      continue;
    }
    const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
    switch (child->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        out += 'T';
        htmlReaderPutText(out, child->v.text.text);
        break;
      case GUMBO_NODE_ELEMENT:
        htmlReaderElement(out, child->v.element);
        stack.push_back(Frame{child, 0});
        break;
      default:  // comments, and templates with their content
        break;
    }
  }
  return out;
}

}  // namespace

int main() {
  std::string document;
  while (true) {
    unsigned char length[4];
    if (!htmlReaderRead(reinterpret_cast<char*>(length), 4)) return 0;
    const std::uint32_t size = length[0] | (length[1] << 8) | (length[2] << 16) | (static_cast<std::uint32_t>(length[3]) << 24);
    document.resize(size);
    if (size > 0 && !htmlReaderRead(document.data(), size)) return 1;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, document.data(), size);
    std::string reply;
    htmlReaderPut(reply, 0, 4);
    reply += htmlReaderBody(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    const auto replySize = static_cast<std::uint32_t>(reply.size() - 4);
    for (int i = 0; i < 4; ++i) reply[static_cast<size_t>(i)] = static_cast<char>((replySize >> (8 * i)) & 0xFF);
    if (!htmlReaderWrite(reply.data(), reply.size())) return 1;
  }
}
