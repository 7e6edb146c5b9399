#!/usr/bin/env python3
"""Builds the typed C++ accessors of the text tables.

Every locale folder (ar, en, fr) holds JSON files whose top-level keys are
namespaces; the files of one folder are merged. Inside a namespace an object is
a group, a string a text, an array of strings a list and an array of arrays of
strings a list of lists. A key written "name(a, b)" is a text built from values:
its accessor takes a and b and puts them where the text says {a} and {b}. In any
other text, braces are characters of the text.

Arabic is the base locale and fixes the shape: the English and French folders
may leave texts out (the Arabic one is shown) but may not add a group, a text
or a parameter that the Arabic tables lack, so a view that names a text missing
from the base tables does not compile, and a stray translation fails the build.

Outputs (into --out): strings_ar.h with the root types, one header per group
of the second rank (strings_<namespace>.h for a top-level namespace,
strings_app_<group>.h for a group under "app") with the declarations of that
group's types, so that a new text recompiles only the files that use its group;
strings_all.h with all of them; strings_ar.cpp, strings_en.cpp, strings_fr.cpp with one static table each, and
strings_catalog.cpp, the list of groups and texts that tests walk.
"""
import argparse
import json
import os
import re
import sys

LOCALES = ["ar", "en", "fr"]
CPP_KEYWORDS = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export",
    "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires",
    "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
    "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while",
    "xor", "xor_eq",
    # members of the node base class and Qt macros that a key must not hide
    "emit", "signals", "slots", "foreach", "forever", "createdGroupCount", "text", "list",
    "listOfLists", "format", "child",
}
KEY_RE = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(?:\(\s*([A-Za-z_][A-Za-z0-9_]*(?:\s*,\s*[A-Za-z_][A-Za-z0-9_]*)*)?\s*\))?$")
MARKER_RE = re.compile(r"\{([A-Za-z_][A-Za-z0-9_]*)\}")


class GenError(Exception):
    pass


def cpp_name(key):
    return key + "_" if key in CPP_KEYWORDS else key


def parse_key(raw, where):
    m = KEY_RE.match(raw)
    if not m:
        raise GenError(f"{where}: '{raw}' is not a valid member name")
    name = m.group(1)
    params = None
    if "(" in raw:
        params = [p.strip() for p in (m.group(2) or "").split(",") if p.strip()]
        if len(set(params)) != len(params):
            raise GenError(f"{where}: parameter named twice in '{raw}'")
    return name, params


def load_locale(folder, locale):
    merged = {}
    path = os.path.join(folder, locale)
    files = sorted(f for f in os.listdir(path) if f.endswith(".json")) if os.path.isdir(path) else []
    for f in files:
        with open(os.path.join(path, f), encoding="utf-8") as fh:
            try:
                data = json.load(fh)
            except json.JSONDecodeError as e:
                raise GenError(f"{locale}/{f}: {e}")
        if not isinstance(data, dict):
            raise GenError(f"{locale}/{f}: the file must hold an object of namespaces")
        merge(merged, data, f"{locale}/{f}", [])
    return merged, files


def merge(into, data, where, path):
    for k, v in data.items():
        if k in into:
            if isinstance(into[k], dict) and isinstance(v, dict):
                merge(into[k], v, where, path + [k])
                continue
            raise GenError(f"{where}: '{'.'.join(path + [k])}' is defined twice")
        into[k] = v


class Group:
    def __init__(self, path, parent):
        self.path = path              # list of keys
        self.parent = parent
        self.children = []            # (name, Group)
        self.members = []             # (name, kind, params, id)  kind: text | list | lists
        self.gid = -1

    @property
    def dotted(self):
        return ".".join(self.path)

    def type_name(self, locale):
        base = "Translations" + "".join(k[0].upper() + k[1:] for k in self.path)
        if locale == "ar":
            return base + "Ar"
        return "_" + base + locale.capitalize()


def classify(value, where):
    if isinstance(value, str):
        return "text"
    if isinstance(value, list):
        if all(isinstance(x, str) for x in value):
            return "list"
        if all(isinstance(x, list) and all(isinstance(y, str) for y in x) for x in value):
            return "lists"
        raise GenError(f"{where}: a list holds texts or lists of texts only")
    if isinstance(value, dict):
        return "group"
    raise GenError(f"{where}: unsupported value {value!r}")


def build_shape(base, order):
    """The tree from the Arabic tables; returns (root, groups, members)."""
    root = Group([], None)
    groups, members = [], []
    unknown = [ns for ns in base if ns not in order]
    if unknown:
        raise GenError(f"ar: namespaces {unknown} are not in namespaces.json")

    def walk(group, obj):
        seen = set()
        for raw, value in obj.items():
            where = f"ar:{'.'.join(group.path + [raw])}"
            kind = classify(value, where)
            name, params = parse_key(raw, where)
            if name in seen:
                raise GenError(f"{where}: member '{name}' defined twice")
            seen.add(name)
            if kind == "group":
                if params is not None:
                    raise GenError(f"{where}: a group takes no parameters")
                child = Group(group.path + [name], group)
                child.gid = len(groups)
                groups.append(child)
                group.children.append((name, child))
                walk(child, value)
                continue
            if params is not None and kind != "text":
                raise GenError(f"{where}: only a text takes parameters")
            if kind == "text" and params is not None:
                check_markers(value, params, where)
            mid = len(members)
            group.members.append((name, kind, params, mid))
            members.append((group, name, kind, params, raw))

    for ns in order:
        if ns in base:
            if not isinstance(base[ns], dict):
                raise GenError(f"ar:{ns}: a namespace is a group")
            walk(root, {ns: base[ns]})
    return root, groups, members


def check_markers(text, params, where):
    used = set(MARKER_RE.findall(text))
    extra = used - set(params)
    if extra:
        raise GenError(f"{where}: the text uses {sorted(extra)} which are not parameters")


def locale_values(data, groups, members, locale):
    """Maps member id -> value for one locale, checking it against the shape."""
    by_path = {tuple(g.path): g for g in groups}
    values = {}

    def walk(path, obj):
        group = by_path.get(tuple(path)) if path else None
        for raw, value in obj.items():
            where = f"{locale}:{'.'.join(path + [raw])}"
            kind = classify(value, where)
            name, params = parse_key(raw, where)
            if kind == "group":
                if tuple(path + [name]) not in by_path:
                    raise GenError(f"{where}: no such group in the Arabic tables")
                walk(path + [name], value)
                continue
            if group is None:
                raise GenError(f"{where}: a namespace is a group")
            match = [m for m in group.members if m[0] == name]
            if not match:
                raise GenError(f"{where}: no such text in the Arabic tables")
            _, akind, aparams, mid = match[0]
            if akind != kind:
                names = {"text": "a text", "list": "a list", "lists": "a list of lists"}
                raise GenError(f"{where}: is {names[kind]} here and {names[akind]} in Arabic")
            if (params or None) != (aparams or None) and not (params == [] and aparams == []):
                raise GenError(f"{where}: parameters {params} differ from Arabic {aparams}")
            if kind == "text" and params is not None:
                check_markers(value, params, where)
            values[mid] = value
    walk([], data)
    return values


def cpp_string(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif o < 0x20 or o == 0x7f:
            out.append(f"\\x{o:02x}")
        else:
            out.append(ch)
    return 'u"' + "".join(out) + '"'


def utf16_len(s):
    return len(s.encode("utf-16-le")) // 2


def entry(s):
    if s is None:
        return "{nullptr, 0}"
    return "{" + cpp_string(s) + ", " + str(utf16_len(s)) + "}"


HEADER_TOP = """// Generated from quelva_ravureda/i18n/<locale>/*.json by
// quelva_ravureda/i18n/tools/generate_translations.py. Do not edit.
#pragma once

#include "quelva_ravureda/i18n/translation_node.h"

namespace ravureda {
"""


def param_list(params):
    return ", ".join(f"const TextArg& {cpp_name(p)}" for p in params)


def return_type(kind):
    return {"text": "QString", "list": "QStringList", "lists": "QList<QStringList>"}[kind]


def snake(name):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name).lower()


def parts_of(root):
    """The groups that get a header of their own: every top-level namespace but
    "app", and every group directly under "app". Returns (app, parts) where app
    is the "app" group or None and parts is a list of (header name, group)."""
    app, parts = None, []
    for name, child in root.children:
        if name == "app":
            app = child
            for sub, grandchild in child.children:
                parts.append((f"strings_app_{snake(sub)}.h", grandchild))
        else:
            parts.append((f"strings_{snake(name)}.h", child))
    seen = {}
    for header, g in parts:
        if header in seen:
            raise GenError(f"ar: '{g.dotted}' and '{seen[header]}' would share the header {header}")
        seen[header] = g.dotted
    return app, parts


def subtree(group):
    out = [group]
    for _, child in group.children:
        out.extend(subtree(child))
    return out


def gen_group_class(g, out):
    t = g.type_name("ar")
    out.append(f"class {t} : public TranslationNode {{")
    out.append(" public:")
    out.append(f"  explicit {t}(const Translations* root);")
    for name, child in g.children:
        out.append(f"  [[nodiscard]] const {child.type_name('ar')}& {cpp_name(name)}() const;")
    for name, kind, params, _ in g.members:
        args = param_list(params) if params is not None else ""
        out.append(f"  [[nodiscard]] {return_type(kind)} {cpp_name(name)}({args}) const;")
    out.append("};")


def gen_header(root, groups):
    """The root: the tree's root types, the "app" group's own texts, and the
    names of the groups that have headers of their own."""
    app, parts = parts_of(root)
    out = [HEADER_TOP]
    out.append("// The texts of each group below live in a header of their own, named after")
    out.append("// the group: a top-level namespace such as voiceGen in strings_voice_gen.h, a")
    out.append("// group under app such as app.wallet in strings_app_wallet.h.")
    if app is not None:
        out.append(f"class {app.type_name('ar')};")
    for _, g in parts:
        out.append(f"class {g.type_name('ar')};")
    out.append("")
    out.append("// Root of the Arabic tree; the English and French roots derive from it.")
    out.append("class Translations : public TranslationNode {")
    out.append(" public:")
    out.append("  Translations();")
    out.append("  ~Translations() override;")
    for name, child in root.children:
        out.append(f"  [[nodiscard]] const {child.type_name('ar')}& {cpp_name(name)}() const;")
    out.append("  [[nodiscard]] AppLocale locale() const { return table_->locale; }")
    out.append("  // The texts of the view's TranslationProvider; throws when there is none.")
    out.append("  [[nodiscard]] static const Translations& of(const QObject* view);")
    out.append("")
    out.append(" protected:")
    out.append("  explicit Translations(const TranslationTable& table);")
    out.append("};")
    out.append("")
    out.append("class TranslationsEn final : public Translations {\n public:\n  TranslationsEn();\n};")
    out.append("class TranslationsFr final : public Translations {\n public:\n  TranslationsFr();\n};")
    out.append("")
    if app is not None:
        gen_group_class(app, out)
    out.append("")
    out.append("}  // namespace ravureda")
    return "\n".join(out) + "\n"


def gen_part_header(group):
    out = ["// Generated from quelva_ravureda/i18n/<locale>/*.json by",
           "// quelva_ravureda/i18n/tools/generate_translations.py. Do not edit.",
           "#pragma once", "",
           '#include "quelva_ravureda/i18n/strings_ar.h"', "",
           "namespace ravureda {", ""]
    members = subtree(group)
    for g in members[1:]:
        out.append(f"class {g.type_name('ar')};")
    if len(members) > 1:
        out.append("")
    for g in members:
        gen_group_class(g, out)
    out.append("")
    out.append("}  // namespace ravureda")
    return "\n".join(out) + "\n"


def gen_all_header(parts):
    out = ["// Generated by quelva_ravureda/i18n/tools/generate_translations.py. Do not edit.",
           "// Every group's texts, for the generated tables and the tests that walk them all.",
           "#pragma once", "", '#include "quelva_ravureda/i18n/strings_ar.h"']
    for header, _ in parts:
        out.append(f'#include "quelva_ravureda/i18n/{header}"')
    return "\n".join(out) + "\n"


def gen_text_tables(locale, members, values, out):
    """Static data of one locale: texts, lists and lists of lists by member id."""
    out.append("const TextEntry kTexts[] = {")
    for mid, (g, name, kind, params, raw) in enumerate(members):
        v = values.get(mid) if kind == "text" else None
        out.append(f"    {entry(v)},  // {g.dotted}.{name}")
    out.append("    {nullptr, 0}};")
    list_arrays = []
    for mid, (g, name, kind, params, raw) in enumerate(members):
        v = values.get(mid)
        if kind == "list" and v is not None:
            out.append(f"const TextEntry kList{mid}[] = {{")
            out.extend(f"    {entry(s)}," for s in v)
            out.append("    {nullptr, 0}};")
        if kind == "lists" and v is not None:
            for i, sub in enumerate(v):
                out.append(f"const TextEntry kList{mid}_{i}[] = {{")
                out.extend(f"    {entry(s)}," for s in sub)
                out.append("    {nullptr, 0}};")
            out.append(f"const ListEntry kLists{mid}[] = {{")
            out.extend(f"    {{kList{mid}_{i}, {len(sub)}}}," for i, sub in enumerate(v))
            out.append("    {nullptr, 0}};")
    out.append("const ListEntry kListTable[] = {")
    for mid, (g, name, kind, params, raw) in enumerate(members):
        v = values.get(mid)
        out.append(f"    {{kList{mid}, {len(v)}}}," if kind == "list" and v is not None else "    {nullptr, -1},")
    out.append("    {nullptr, -1}};")
    out.append("const ListOfListsEntry kListOfListsTable[] = {")
    for mid, (g, name, kind, params, raw) in enumerate(members):
        v = values.get(mid)
        out.append(f"    {{kLists{mid}, {len(v)}}}," if kind == "lists" and v is not None else "    {nullptr, -1},")
    out.append("    {nullptr, -1}};")


def gen_factory(locale, groups, out):
    out.append("TranslationNode* createGroup(int group, const Translations* root) {")
    out.append("  switch (group) {")
    for g in groups:
        out.append(f"    case {g.gid}: return new {g.type_name(locale)}(root);")
    out.append("    default: return nullptr;")
    out.append("  }")
    out.append("}")


def gen_ar_cpp(root, groups, members, values):
    out = ["// Generated by quelva_ravureda/i18n/tools/generate_translations.py. Do not edit.",
           '#include "quelva_ravureda/i18n/strings_all.h"', "", "namespace ravureda {", "namespace {", ""]
    gen_text_tables("ar", members, values, out)
    out.append("}  // namespace")
    out.append("")
    out.append("namespace {")
    gen_factory("ar", groups, out)
    out.append("}  // namespace")
    out.append("")
    out.append("const TranslationTable& arabicTranslationTable() {")
    out.append("  static const TranslationTable table{AppLocale::ar, kTexts, kListTable, kListOfListsTable, &createGroup};")
    out.append("  return table;")
    out.append("}")
    out.append("")
    out.append(f"Translations::Translations() : Translations(arabicTranslationTable()) {{}}")
    out.append(f"Translations::Translations(const TranslationTable& table) : TranslationNode(table, {len(root.children)}) {{}}")
    out.append("Translations::~Translations() = default;")
    for slot, (name, child) in enumerate(root.children):
        t = child.type_name("ar")
        out.append(f"const {t}& Translations::{cpp_name(name)}() const {{ return static_cast<const {t}&>(child({slot}, {child.gid})); }}")
    out.append("")
    for g in groups:
        t = g.type_name("ar")
        out.append(f"{t}::{t}(const Translations* root) : TranslationNode(root, {len(g.children)}) {{}}")
        for slot, (name, child) in enumerate(g.children):
            ct = child.type_name("ar")
            out.append(f"const {ct}& {t}::{cpp_name(name)}() const {{ return static_cast<const {ct}&>(child({slot}, {child.gid})); }}")
        for name, kind, params, mid in g.members:
            if kind == "text" and params is not None:
                args = param_list(params)
                pairs = ", ".join(f"{{u\"{p}\", {cpp_name(p)}}}" for p in params)
                out.append(f"QString {t}::{cpp_name(name)}({args}) const {{ return format({mid}, {{{pairs}}}); }}")
            elif kind == "text":
                out.append(f"QString {t}::{cpp_name(name)}() const {{ return text({mid}); }}")
            elif kind == "list":
                out.append(f"QStringList {t}::{cpp_name(name)}() const {{ return list({mid}); }}")
            else:
                out.append(f"QList<QStringList> {t}::{cpp_name(name)}() const {{ return listOfLists({mid}); }}")
    out.append("")
    out.append("}  // namespace ravureda")
    return "\n".join(out) + "\n"


def gen_locale_cpp(locale, groups, members, values):
    root_type = "TranslationsEn" if locale == "en" else "TranslationsFr"
    out = ["// Generated by quelva_ravureda/i18n/tools/generate_translations.py. Do not edit.",
           '#include "quelva_ravureda/i18n/strings_all.h"', "", "namespace ravureda {", "namespace {", "",
           f"// The {locale} group types: each derives from the Arabic type of its path and",
           "// is created only under this locale's root, so its sub-groups and texts are",
           "// this locale's, and a text the table lacks is the Arabic one."]
    for g in groups:
        a = g.type_name("ar")
        out.append(f"class {g.type_name(locale)} final : public {a} {{\n public:\n  using {a}::{a};\n}};")
    out.append("")
    gen_text_tables(locale, members, values, out)
    out.append("")
    gen_factory(locale, groups, out)
    out.append("")
    out.append(f"const TranslationTable kTable{{AppLocale::{locale}, kTexts, kListTable, kListOfListsTable, &createGroup}};")
    out.append("}  // namespace")
    out.append("")
    out.append(f"{root_type}::{root_type}() : Translations(kTable) {{}}")
    out.append("")
    out.append("}  // namespace ravureda")
    return "\n".join(out) + "\n"


def gen_catalog(groups, members, per_locale):
    out = ["// Generated by quelva_ravureda/i18n/tools/generate_translations.py. Do not edit.",
           '#include "quelva_ravureda/i18n/translation_catalog.h"', "", "namespace ravureda {", "namespace {", ""]
    out.append("const TranslationGroupInfo kGroups[] = {")
    for g in groups:
        counts = []
        for loc in LOCALES:
            counts.append(sum(1 for (_, _, _, mid) in g.members if mid in per_locale[loc]))
        out.append(f'    {{"{g.dotted}", {len(g.members)}, {{{", ".join(map(str, counts))}}}}},')
    out.append("};")
    out.append("const TranslationMemberInfo kMembers[] = {")
    kinds = {"text": "TranslationMemberKind::text", "list": "TranslationMemberKind::list",
             "lists": "TranslationMemberKind::listOfLists"}
    for mid, (g, name, kind, params, raw) in enumerate(members):
        out.append(f'    {{"{g.dotted}", "{name}", {kinds[kind]}, {"true" if params is not None else "false"}, {mid}}},')
    out.append("};")
    out.append("}  // namespace")
    out.append("")
    out.append("std::span<const TranslationGroupInfo> translationGroups() { return kGroups; }")
    out.append("std::span<const TranslationMemberInfo> translationMembers() { return kMembers; }")
    out.append("")
    out.append("}  // namespace ravureda")
    return "\n".join(out) + "\n"


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(content)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", required=True, help="the i18n folder with one folder per locale")
    ap.add_argument("--out", required=True)
    ap.add_argument("--list-inputs", action="store_true", help="print the data files and exit")
    ap.add_argument("--list-headers", action="store_true",
                    help="print the names of the generated group headers and exit")
    ap.add_argument("--list-parts", action="store_true",
                    help="print, per group header, its name, the group's accessor and type, and exit")
    args = ap.parse_args()
    if args.list_inputs:
        for loc in LOCALES:
            d = os.path.join(args.data, loc)
            for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
                if f.endswith(".json"):
                    print(os.path.join(d, f).replace("\\", "/"))
        return 0
    try:
        with open(os.path.join(args.data, "namespaces.json"), encoding="utf-8") as fh:
            order = json.load(fh)
        data = {loc: load_locale(args.data, loc)[0] for loc in LOCALES}
        root, groups, members = build_shape(data["ar"], order)
        if args.list_headers or args.list_parts:
            _, parts = parts_of(root)
            for header, g in parts:
                if args.list_parts:
                    print(header, cpp_name(g.path[-1]), g.type_name("ar")[:-2])
                else:
                    print(header)
            return 0
        per_locale = {loc: locale_values(data[loc], groups, members, loc) for loc in LOCALES}
        _, parts = parts_of(root)
    except GenError as e:
        print(f"generate_translations: {e}", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    write_if_changed(os.path.join(args.out, "strings_ar.h"), gen_header(root, groups))
    for header, g in parts:
        write_if_changed(os.path.join(args.out, header), gen_part_header(g))
    write_if_changed(os.path.join(args.out, "strings_all.h"), gen_all_header(parts))
    write_if_changed(os.path.join(args.out, "strings_ar.cpp"), gen_ar_cpp(root, groups, members, per_locale["ar"]))
    for loc in ("en", "fr"):
        write_if_changed(os.path.join(args.out, f"strings_{loc}.cpp"), gen_locale_cpp(loc, groups, members, per_locale[loc]))
    write_if_changed(os.path.join(args.out, "strings_catalog.cpp"), gen_catalog(groups, members, per_locale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
