#!/usr/bin/env python3
"""Writes the wilaya and commune names of the three locales and the tables of
the built-in wilaya lookup.

Run by hand from the checkout root when the names change; the outputs are
committed:

    python3 quelva_ravureda/i18n/tools/make_state_names.py [path/to/algeria_communes.csv]

The CSV defaults to ../shared/data/algeria_communes.csv beside the checkout.

Numbering rule shared by every output: a wilaya is numbered by its official
code, a commune by its 1-based position in its wilaya's list ordered by the
Latin name in character-code order (so upper case sorts before lower case and
a blank or an apostrophe before any letter). Orders store these numbers, so
never reorder a list by any other collation.
"""

import csv
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
DEFAULT_CSV = ROOT.parent / "shared" / "data" / "algeria_communes.csv"

TOTAL_COMMUNES = 1542

# code, Latin name, Arabic name of the text tables, Arabic name of the lookup,
# number of communes. The lookup spells some wilayas differently in Arabic, two
# of them with a leading blank; keep both columns exactly as they are.
WILAYAS = [
    ('01', 'Adrar', 'أدرار', 'أدرار', 16),
    ('02', 'Chlef', 'الشلف', ' الشلف', 35),
    ('03', 'Laghouat', 'الأغواط', 'الأغواط', 24),
    ('04', 'Oum el bouaghi', 'أم البواقي', 'أم البواقي', 29),
    ('05', 'Batna', 'باتنة', 'باتنة', 61),
    ('06', 'Bejaia', 'بجاية', ' بجاية', 52),
    ('07', 'Biskra', 'بسكرة', 'بسكرة', 27),
    ('08', 'Bechar', 'بشار', 'بشار', 11),
    ('09', 'Blida', 'البليدة', 'البليدة', 25),
    ('10', 'Bouira', 'البويرة', 'البويرة', 45),
    ('11', 'Tamanrasset', 'تمنراست', 'تمنراست', 5),
    ('12', 'Tebessa', 'تبسة', 'تبسة', 28),
    ('13', 'Tlemcen', 'تلمسان', 'تلمسان', 53),
    ('14', 'Tiaret', 'تيارت', 'تيارت', 42),
    ('15', 'Tizi ouzou', 'تيزي وزو', 'تيزي وزو', 68),
    ('16', 'Alger', 'الجزائر', 'الجزائر', 57),
    ('17', 'Djelfa', 'الجلفة', 'الجلفة', 36),
    ('18', 'Jijel', 'جيجل', 'جيجل', 28),
    ('19', 'Setif', 'سطيف', 'سطيف', 60),
    ('20', 'Saida', 'سعيدة', 'سعيدة', 16),
    ('21', 'Skikda', 'سكيكدة', 'سكيكدة', 38),
    ('22', 'Sidi bel abbes', 'سيدي بلعباس', 'سيدي بلعباس', 52),
    ('23', 'Annaba', 'عنابة', 'عنابة', 12),
    ('24', 'Guelma', 'قالمة', 'قالمة', 34),
    ('25', 'Constantine', 'قسنطينة', 'قسنطينة', 12),
    ('26', 'Medea', 'المدية', 'المدية', 64),
    ('27', 'Mostaganem', 'مستغانم', 'مستغانم', 32),
    ('28', 'Msila', 'المسيلة', 'المسيلة', 47),
    ('29', 'Mascara', 'معسكر', 'معسكر', 47),
    ('30', 'Ouargla', 'ورقلة', 'ورقلة', 8),
    ('31', 'Oran', 'وهران', 'وهران', 26),
    ('32', 'El bayadh', 'البيض', 'البيض', 22),
    ('33', 'Illizi', 'اليزي', 'إليزي', 4),
    ('34', 'Bordj bou arreridj', 'برج بوعريريج', 'برج بوعريريج', 34),
    ('35', 'Boumerdes', 'بومرداس', 'بومرداس', 32),
    ('36', 'El tarf', 'الطارف', 'الطارف', 24),
    ('37', 'Tindouf', 'تندوف', 'تندوف', 2),
    ('38', 'Tissemsilt', 'تيسمسيلت', 'تيسمسيلت', 22),
    ('39', 'El oued', 'الوادي', 'الوادي', 22),
    ('40', 'Khenchela', 'خنشلة', 'خنشلة', 21),
    ('41', 'Souk ahras', 'سوق أهراس', 'سوق أهراس', 26),
    ('42', 'Tipaza', 'تيبازة', 'تيبازة', 28),
    ('43', 'Mila', 'ميلة', 'ميلة', 32),
    ('44', 'Ain defla', 'عين الدفلى', 'عين الدفلة', 36),
    ('45', 'Naama', 'النعامة', 'النعامة', 12),
    ('46', 'Ain temouchent', 'عين تموشنت', 'عين تيموشنت', 28),
    ('47', 'Ghardaia', 'غرداية', 'غرداية', 10),
    ('48', 'Relizane', 'غليزان', 'غليزان', 38),
    ('49', 'Timimoun', 'تميمون', 'تيميمون', 10),
    ('50', 'Bordj badji mokhtar', 'برج بادية مختار', 'برج باجي مختار', 2),
    ('51', 'Ouled djellal', 'أولاد جلال', 'أولاد جلال', 6),
    ('52', 'Beni abbes', 'بني عباس', 'بني عباس', 10),
    ('53', 'In salah', 'إن صالح', 'عين صالح', 3),
    ('54', 'In guezzam', 'إن قزام', 'عين قزام', 2),
    ('55', 'Touggourt', 'تقارت', 'تقرت', 13),
    ('56', 'Djanet', 'جانت', 'جانت', 2),
    ('57', 'El meghaier', 'المقاير', 'المغير', 8),
    ('58', 'El menia', 'المنيعة', 'المنيعة', 3),
]

# Wilayas whose lists were checked one by one; they replace the CSV's.
LISTED = {
    '01': [
        ('Adrar', 'أدرار'),
        ('Akabli', 'أقابلي'),
        ('Aoulef', 'أولف'),
        ('Bouda', 'بودة'),
        ('Fenoughil', 'فنوجيل'),
        ('In Zghmir', 'إن زغمير'),
        ('Ouled Ahmed Timmi', 'أولاد أحمد تيمي'),
        ('Reggane', 'رقان'),
        ('Sali', 'سالي'),
        ('Sebaa', 'سبع'),
        ('Tamantit', 'تمنطيط'),
        ('Tamest', 'تمست'),
        ('Timekten', 'تيماكتين'),
        ('Tit', 'تِيت'),
        ('Tsabit', 'تسابيت'),
        ('Zaouiet Kounta', 'زاوية كنتة'),
    ],
    '11': [
        ('Abalessa', 'عبالسة'),
        ('Ain Amguel', 'عين أمقل'),
        ('Idles', 'إدلس'),
        ('Tamanrasset', 'تمنراست'),
        ('Tazrouk', 'تازروك'),
    ],
    '33': [
        ('Bordj Omar Driss', 'بورج عمر إدريس'),
        ('Debdeb', 'دبدب'),
        ('Illizi', 'إيليزي'),
        ('In Amenas', 'إن أمناس'),
    ],
    '16': [
        ('Ain Benian', 'عين بنيان'),
        ('Ain Taya', 'عين الطاية'),
        ('Alger Centre', 'الجزائر الوسطى'),
        ('Bab El Oued', 'باب الواد'),
        ('Bab Ezzouar', 'باب الزوار'),
        ('Baba Hesen', 'بابا حسن'),
        ('Bachedjerah', 'باش جراح'),
        ('Bains Romains', 'الباينس الرومانس'),
        ('Baraki', 'براكي'),
        ('Ben Aknoun', 'بن عقنون'),
        ('Beni Messous', 'بني مسوس'),
        ('Bir Mourad Rais', 'بير مراد رايس'),
        ('Bir Touta', 'بير توتة'),
        ('Birkhadem', 'بيرخادم'),
        ('Bologhine Ibnou Ziri', 'بولوغين إبنو زيري'),
        ('Bordj El Bahri', 'برج الباهري'),
        ('Bordj El Kiffan', 'برج الكيفان'),
        ('Bourouba', 'بروبة'),
        ('Bouzareah', 'بوزريعة'),
        ('Casbah', 'القصبة'),
        ('Cheraga', 'الشراقة'),
        ('Dar El Beida', 'دار البيضاء'),
        ('Dely Ibrahim', 'دلي إبراهيم'),
        ('Djasr Kasentina', 'جسر قاسنطينة'),
        ('Douira', 'الدويرة'),
        ('Draria', 'الدرارية'),
        ('El Achour', 'العشور'),
        ('El Biar', 'البيار'),
        ('El Harrach', 'الحراش'),
        ('El Madania', 'المدينة'),
        ('El Magharia', 'المغارية'),
        ('El Merssa', 'المرسى'),
        ('El Mouradia', 'المرادية'),
        ('Herraoua', 'هراوة'),
        ('Hussein Dey', 'حسين داي'),
        ('Hydra', 'الحيدرة'),
        ('Kheraisia', 'الخرائصية'),
        ('Kouba', 'القبة'),
        ('Les Eucalyptus', 'ليز أوكاليبتوس'),
        ('Maalma', 'معالمة'),
        ('Mohamed Belouzdad', 'محمد بلوزداد'),
        ('Mohammadia', 'محمديا'),
        ('Oued Koriche', 'واد كوريش'),
        ('Oued Smar', 'واد سمار'),
        ('Ouled Chebel', 'أولاد شبل'),
        ('Ouled Fayet', 'أولاد فيت'),
        ('Rahmania', 'رحمانية'),
        ('Rais Hamidou', 'رايس حميدو'),
        ('Reghaia', 'رغاية'),
        ('Rouiba', 'رويبة'),
        ('Sehaoula', 'سحاولة'),
        ('Setaouali', 'ستاوالي'),
        ("Sidi M'hamed", 'سيدي محمد'),
        ('Sidi Moussa', 'سيدي موسى'),
        ('Souidania', 'سويدانية'),
        ('Tessala El Merdja', 'تسالة المرجة'),
        ('Zeralda', 'زرالدة'),
    ],
}


# The CSV's spelling slips that plain normalisation cannot mend.
LATIN_FIXES = {
    "B. B. Arreridj": "Bordj Bou Arreridj",
    "Z'barbar (El Isseri )": "Z'barbar",
}
ARABIC_FIXES = {
    "الحسيان (بني ياحي": "الحسيان",
}

# In the 58-wilaya division Tabelbala went from Bechar to Beni Abbes; the CSV
# still files it under Bechar.
MOVED = {"Tabelbala": ("08", "52")}

# Tizi Ouzou's list holds this commune under two spellings. Stored commune
# numbers count both entries, so dropping one would shift every later number.
DOUBLED = {"15": ("Larbaa Nath Irathen", "Larba Nath Irathen")}

TATWEEL = "\u0640"


def latin_style(name):
    name = LATIN_FIXES.get(name, name)
    words = re.sub(r"[-\s]+", " ", name).strip().split(" ")
    return " ".join(w[:1].upper() + w[1:] for w in words)


def arabic_style(name):
    name = ARABIC_FIXES.get(name, name)
    # Elongation marks only stretch letters on screen; they would defeat search.
    return re.sub(r"\s+", " ", name.replace(TATWEEL, "")).strip()


def read_csv(path):
    by_wilaya = {code: [] for code, *_ in WILAYAS}
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            latin = latin_style(row["commune_latin"])
            arabic = arabic_style(row["commune_arabic"])
            code = row["wilaya_code"]
            if latin in MOVED:
                source, target = MOVED[latin]
                assert code == source, (latin, code)
                code = target
            by_wilaya[code].append((latin, arabic))
    for code, (original, extra) in DOUBLED.items():
        arabic = next(ar for lat, ar in by_wilaya[code] if lat == original)
        by_wilaya[code].append((extra, arabic))
    return by_wilaya


def build(csv_path):
    from_csv = read_csv(csv_path)
    communes = []
    for code, latin, _, _, count in WILAYAS:
        if code in LISTED:
            entries = LISTED[code]
            assert entries == sorted(entries, key=lambda e: e[0]), code
        else:
            entries = sorted(from_csv[code], key=lambda e: e[0])
        assert len(entries) == count, (code, len(entries), count)
        names = [lat for lat, _ in entries]
        duplicates = {n for n in names if names.count(n) > 1}
        assert not duplicates, (code, duplicates)
        communes.append(entries)
    assert sum(map(len, communes)) == TOTAL_COMMUNES
    return communes


def write_json(path, names, cities):
    path.parent.mkdir(parents=True, exist_ok=True)
    body = {"state": {"names": names, "cities": cities}}
    text = json.dumps(body, ensure_ascii=False, indent=1)
    path.write_text(text + "\n", encoding="utf-8")


def cpp_text(s):
    return json.dumps(s, ensure_ascii=False)


def write_cpp(path, communes):
    lines = [
        "// Generated by quelva_ravureda/i18n/tools/make_state_names.py; do not edit.",
        "// Included once, by wilaya_lookup.cpp.",
        "",
        "namespace {",
        "",
        "struct WilayaRow {",
        "  const char* arabic;",
        "  const char* latin;",
        "};",
        "",
        "constexpr WilayaRow kWilayas[] = {",
    ]
    for code, latin, _, lookup_arabic, _ in WILAYAS:
        lines.append(f"    {{{cpp_text(lookup_arabic)}, {cpp_text(latin)}}},  // {code}")
    lines += ["};", "", "// Latin commune names of every wilaya, one after the other in code order.",
              "constexpr const char* kCommunes[] = {"]
    for (code, *_), entries in zip(WILAYAS, communes):
        lines.append(f"    // {code}")
        lines += [f"    {cpp_text(lat)}," for lat, _ in entries]
    starts, at = [], 0
    for entries in communes:
        starts.append(at)
        at += len(entries)
    starts.append(at)
    lines += ["};", "",
              "// kCommunes[kCommuneStart[i]] is the first commune of wilaya i + 1;",
              "// the last entry is the end of the table.",
              "constexpr int kCommuneStart[] = {"]
    for i in range(0, len(starts), 10):
        lines.append("    " + ", ".join(str(s) for s in starts[i:i + 10]) + ",")
    lines += ["};", "", "}  // namespace", ""]
    path.write_text("\n".join(lines), encoding="utf-8")


def main():
    csv_path = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_CSV
    communes = build(csv_path)
    latin_names = [latin for _, latin, _, _, _ in WILAYAS]
    arabic_names = [arabic for _, _, arabic, _, _ in WILAYAS]
    latin_cities = [[lat for lat, _ in entries] for entries in communes]
    arabic_cities = [[ar for _, ar in entries] for entries in communes]
    i18n = ROOT / "quelva_ravureda" / "i18n"
    write_json(i18n / "ar" / "state.json", arabic_names, arabic_cities)
    write_json(i18n / "en" / "state.json", latin_names, latin_cities)
    write_json(i18n / "fr" / "state.json", latin_names, latin_cities)
    write_cpp(ROOT / "quelva_ravureda" / "services" / "wilaya_lookup_tables.inc", communes)


if __name__ == "__main__":
    main()
