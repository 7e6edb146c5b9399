#!/usr/bin/env python3
"""Writes the sample store data of the platform test double.

Run by hand when the sample data should change; the JSON it writes is
committed and nothing runs this at build time. The output is deterministic
(fixed seed), so a re-run only changes what the script changed.

    testing/fake_platform/tools/generate_sample_data.py
"""

import csv
import datetime as dt
import json
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "testing" / "fake_platform" / "data"
SHARED = ROOT.parent / "shared" / "data"
if not SHARED.exists():
    SHARED = pathlib.Path("/work/shared/data")

rng = random.Random(20261215)
# The sample "today": orders spread over the two months before it.
NOW = dt.datetime(2026, 12, 14, 18, 0, tzinfo=dt.timezone.utc)
MERCHANT = "usr_merchant01"


def iso(moment):
    return moment.astimezone(dt.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"


def wilayas():
    geo = json.loads((SHARED / "algeria_wilayas_58.geojson").read_text(encoding="utf-8"))
    rows = [f["properties"] for f in geo["features"]]
    rows.sort(key=lambda p: p["ref"])
    return [{"code": p["ref"], "name": p.get("name:fr") or p["name"], "ar": p["name:ar"], "en": p.get("name:en")}
            for p in rows]


def communes():
    by_state = {}
    with open(SHARED / "algeria_communes.csv", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            name = " ".join(w.capitalize() for w in row["commune_latin"].replace("-", " ").split())
            by_state.setdefault(row["wilaya_code"], []).append({"name": name, "ar": row["commune_arabic"]})
    return by_state


STATES = wilayas()
COMMUNES = communes()
CREATED = "2024-01-01T00:00:00.000Z"


# Carrier data of the communes: every commune has its place in its wilaya
# ("v1_city_index", from 0); the first communes of Blida, Algiers and Oran,
# and Mouzaia, also carry Yalidine centres, ZR Express territories and hubs
# and Maystro ids. Blida and Algiers have wilaya-level centres and hubs.
CARRIER_WILAYAS = {"09", "16", "31"}


def city_carrier_metadata(code, index, name):
    metadata = {"v1_city_index": index}
    if code in CARRIER_WILAYAS and (index < 6 or name == "Mouzaia"):
        number = int(code) * 100 + index + 1
        metadata["yalidine"] = {"centerIds": [number * 10 + 1] + ([number * 10 + 2] if index % 2 == 0 else [])}
        metadata["zrexpress"] = {"cid": f"zr-city-{code}-{index:02d}", "sid": f"zr-district-{code}",
                                 "hubIds": [f"zr-hub-{code}-{index:02d}"] if index % 3 == 0 else []}
        metadata["maystro"] = {"communeId": str(number), "wilayaId": str(int(code))}
    return metadata


def state_carrier_metadata(code):
    if code not in ("09", "16"):
        return {}
    return {"yalidine": {"centerIds": [int(code) * 1000 + 1, int(code) * 1000 + 2]},
            "zrexpress": {"hubIds": [f"zr-hub-{code}"]}}


def places():
    countries = [
        {"code": "DZ", "name": "Algeria", "phone": "+213", "metadata": {},
         "locales": {"ar": "الجزائر", "fr": "Algérie", "en": "Algeria"}, "createdAt": CREATED},
        {"code": "TN", "name": "Tunisia", "phone": "+216", "metadata": {},
         "locales": {"ar": "تونس", "fr": "Tunisie", "en": "Tunisia"}, "createdAt": CREATED},
        {"code": "MA", "name": "Morocco", "phone": "+212", "metadata": {},
         "locales": {"ar": "المغرب", "fr": "Maroc", "en": "Morocco"}, "createdAt": CREATED},
        {"code": "FR", "name": "France", "phone": "+33", "metadata": {},
         "locales": {"ar": "فرنسا", "fr": "France", "en": "France"}, "createdAt": CREATED},
    ]
    states = [{"countryCode": "DZ", "code": s["code"], "name": s["name"], "metadata": state_carrier_metadata(s["code"]),
               "locales": {"ar": s["ar"], "fr": s["name"], "en": s["en"] or s["name"]}, "createdAt": CREATED}
              for s in STATES]
    cities = []
    for s in STATES:
        for index, c in enumerate(COMMUNES.get(s["code"], [])):
            cities.append({"countryCode": "DZ", "stateCode": s["code"], "name": c["name"],
                           "metadata": city_carrier_metadata(s["code"], index, c["name"]),
                           "locales": {"ar": c["ar"], "fr": c["name"]}, "createdAt": CREATED})
    currencies = [
        {"code": "DZD", "name": "Algerian dinar", "symbol": "DA", "decimals": 2, "rate": 1, "metadata": {},
         "createdAt": CREATED},
        {"code": "EUR", "name": "Euro", "symbol": "€", "decimals": 2, "rate": 0.0068, "metadata": {},
         "createdAt": CREATED},
        {"code": "USD", "name": "US dollar", "symbol": "$", "decimals": 2, "rate": 0.0074, "metadata": {},
         "createdAt": CREATED},
    ]
    return countries, states, cities, currencies


# Desk and home prices in DZD by distance band from the stores (Algiers, Oran).
NORTH = {"02", "06", "09", "10", "13", "15", "16", "19", "22", "25", "26", "27", "29", "31", "34", "35", "38",
         "42", "44", "46", "48"}
SOUTH = {"01", "08", "11", "30", "32", "33", "37", "39", "45", "47", "49", "50", "52", "53", "54", "55", "56",
         "57", "58"}


def rate_for(code, base_desk, base_home):
    if code in NORTH:
        return base_desk, base_home
    if code in SOUTH:
        return base_desk + 500, base_home + 800
    return base_desk + 200, base_home + 300


STORES = [
    {"id": "sto_atlas01", "slug": "atlas-mode", "name": "Atlas Mode", "title": "أزياء تقليدية وعصرية",
     "description": "Vêtements et accessoires, livraison vers les 58 wilayas.", "city": "Bab Ezzouar",
     "state": "16", "desk": 400, "home": 600, "created": "2025-03-06T11:20:00.000Z"},
    {"id": "sto_sahel02", "slug": "sahel-electro", "name": "Sahel Electro", "title": "إلكترونيات وأجهزة منزلية",
     "description": "Smartphones, accessoires et petit électroménager.", "city": "Bir El Djir",
     "state": "31", "desk": 450, "home": 700, "created": "2025-06-18T08:45:00.000Z"},
]


# The order confirmer of accounts.json works in the first store.
ATLAS_MEMBERS = {
    "usr_confirmer01": {
        "userId": "usr_confirmer01", "name": "Amina Khelifi", "role": "confermer",
        "acceptedAt": "2025-09-12T09:00:00.000Z", "expiredAt": None, "createdAt": "2025-09-11T10:00:00.000Z",
        "active": True, "metadata": {}, "scopes": ["orders"],
    },
}


# Every carrier connected and active in both stores, so that every dispatch
# dialog opens over the orders of either. The secrets are the double's own
# sample values.
SAHEL_CARRIERS = {
    "yalidine": {"id": "sample-yalidine-id", "token": "sample-yalidine-token", "agent": "yalidine", "active": True,
                 "autoSend": False, "forceFreeShipping": False, "metadata": {"state": "31"}},
    "ecotrack": {"baseUrl": "https://sample-ecotrack.example", "token": "sample-ecotrack-token", "active": True,
                 "metadata": {}},
    "ecomanager": {"baseUrl": "https://sample-ecomanager.example", "token": "sample-ecomanager-token",
                   "active": True, "autoSend": False, "metadata": {}},
    "procolis": {"key": "sample-procolis-key", "token": "sample-procolis-token", "active": True, "metadata": {}},
    "noest": {"guid": "sample-noest-guid", "token": "sample-noest-token", "active": True, "metadata": {}},
    "orderdz": {"token": "sample-orderdz-token", "active": True, "autoSend": False, "metadata": {}},
    "zimou": {"id": "default", "apiKey": "sample-zimou-key", "active": True, "silentMode": False, "autoSend": False,
              "metadata": {}},
    "zrexpress": {"id": "default", "apiKey": "sample-zrexpress-key", "tenantId": "123e4567-e89b-12d3-a456-426614174000",
                  "webhookSecret": None, "active": True, "silentMode": False, "autoSend": False, "metadata": {}},
    "maystroDelivery": {"token": "sample-maystro-token", "baseUrl": None, "webhookSecret": None, "active": True,
                        "autoSend": False, "metadata": {}},
}

# The first store's carriers: the second store's, its Yalidine account sending
# from Algiers and its OrderDZ shop named.
ATLAS_CARRIERS = {
    **{name: dict(carrier) for name, carrier in SAHEL_CARRIERS.items()},
    "yalidine": {**SAHEL_CARRIERS["yalidine"], "metadata": {"state": "16"}},
    "orderdz": {"url": "https://sample-orderdz.example", **SAHEL_CARRIERS["orderdz"]},
}

# The advertising pixels and the online payment methods of a store; the
# second store's Meta pixel holds a grant of its ad account, the first one's
# none.
def pixels_and_payments(store_id):
    meta = {
        "pixels": [{"name": "Main site", "id": "1203344556677889"}, {"name": "Ramadan promo", "id": "1203344556677990"}],
        "objective": "purchase", "draftObjective": "lead", "active": True,
    }
    if store_id == "sto_sahel02":
        meta["oauth2"] = {"accessToken": "EAAG-sample-sahel", "tokenType": "bearer", "expiresIn": 5183944}
    else:
        meta["pixels"] = [{"name": "Atlas Mode", "id": "1203344556677001"}]
    return {
        "metaPixel": meta,
        "tiktokPixel": {"pixels": [{"name": "" if store_id == "sto_sahel02" else "Atlas Mode",
                                    "id": "CQ7TK2JC77U8D1A0B9EG" if store_id == "sto_sahel02" else "CQ7TK2JC77U8D1A0ATL1"}],
                        "active": True},
        "payment": {"active": True, "methods": [{"id": "chargily", "name": "Chargily Pay", "active": True},
                                                {"id": "stripe", "name": "Stripe", "active": False}]},
    }


# The data integrations of the first store: its orders go to a spreadsheet
# and to three webhooks (one switched off), the order protection is set up
# but off, and the order form asks for three custom fields.
ATLAS_DATA_INTEGRATIONS = {
    "googleSheet": {
        "id": "sheet_orders", "name": "Sheet1", "active": True,
        "oauth2": {"access_token": "sample-google-access-token", "refresh_token": "sample-google-refresh-token",
                   "scope": "https://www.googleapis.com/auth/spreadsheets", "token_type": "Bearer",
                   "expiry_date": 1798761600000},
        "metadata": {},
    },
    "webhooks": {
        "webhooks": [
            {"id": "5d0f6c1e-8a4b-4d2e-9f1a-1b2c3d4e5f60", "name": "Orders to the warehouse",
             "url": "https://hooks.atlas-shop.dz/orders", "events": ["orderCreated", "orderUpdated"],
             "secret": "atlas-warehouse-secret", "active": True, "headers": {}, "metadata": {}},
            {"id": "7a1e2b3c-4d5e-4f60-8a9b-0c1d2e3f4a5b", "name": "Discord",
             "url": "https://discord.com/api/webhooks/atlas", "events": ["orderCreated"], "active": True,
             "headers": {}, "metadata": {}},
            {"id": "9c8b7a6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d", "name": "Old accounting",
             "url": "https://accounting.example.dz/hook", "events": ["orderDeleted"], "active": False,
             "headers": {}, "metadata": {}},
        ],
        "active": True, "metadata": {},
    },
    "security": {
        "key": "sto_atlas01", "active": False,
        "orders": {"frontend": {"active": True},
                   "backend": {"active": True, "phoneTtl": None, "ipTtl": 90000, "blockDirectOrders": False,
                               "adsOnlyMode": True}},
        "metadata": {},
    },
    "customFields": {
        "fields": [
            {"id": "cf_note", "label": "Delivery note", "type": "text", "required": False, "multiple": False,
             "placeholder": "Gate code, floor...", "order": 0, "active": True, "metadata": {}},
            {"id": "cf_phone2", "label": "Second phone", "type": "phone", "required": False, "multiple": False,
             "helpText": "Another number to reach you", "order": 1, "active": True, "metadata": {}},
            {"id": "cf_photos", "label": "Photos", "type": "image", "required": False, "multiple": True,
             "minCount": 1, "maxCount": 3, "defaultValue": ["https://cdn.example/sample.png"], "order": 2,
             "active": True, "metadata": {}},
        ],
        "active": True, "metadata": {},
    },
}


def store_integrations(store_id):
    if store_id == "sto_atlas01":
        return {**ATLAS_DATA_INTEGRATIONS, **ATLAS_CARRIERS, **pixels_and_payments(store_id)}
    # The second store's spreadsheet link is switched on but names no sheet yet.
    return {"googleSheet": {"id": None, "name": None, "active": True, "metadata": {}}, **SAHEL_CARRIERS,
            **pixels_and_payments(store_id)}


# The carrier each sent order of the second store went with, in turn, and
# the payload keys its dispatch record carries.
SAHEL_DISPATCH = ["yalidine", "ecotrack", "zrexpress", "maystroDelivery", "noest", "procolis", "zimou"]


def link_sahel_orders_to_carriers(orders):
    sent = [o for o in orders if o["storeId"] == "sto_sahel02" and o["trackingCode"]]
    sent.sort(key=lambda o: o["id"])
    for n, order in enumerate(sent):
        service = SAHEL_DISPATCH[n % len(SAHEL_DISPATCH)]
        tracking = order["trackingCode"]
        payload = {"tracking": tracking}
        if service in ("zrexpress", "maystroDelivery"):
            payload = {"trackingNumber": tracking, "parcelId" if service == "zrexpress" else "orderId": f"p-{tracking}"}
        order["metadata"]["delivery"] = {"status": "sent", "service": service, "payload": payload}
    # Ecomanager keeps its own map beside "delivery".
    rest = [o for o in orders if o["storeId"] == "sto_sahel02" and not o["trackingCode"]]
    rest.sort(key=lambda o: o["id"])
    for order in rest[:2]:
        order["metadata"]["ecomanager"] = {"id": "em-" + order["id"], "status": "sent"}


# The settings pages of Atlas Mode show two contact methods and two branches.
ATLAS_CONTACTS = [
    {"name": "Service client", "type": "phone", "value": "0550 12 34 56", "metadata": {"id": "ct7hq2pa"}},
    {"name": None, "type": "instagram", "value": "atlas.mode.dz", "metadata": {"id": "ct9mw4rk"}},
]
ATLAS_BRANCHES = [
    {"city": "01", "state": "16", "country": "DZ", "street": "12 rue Didouche Mourad", "zip": None, "location": None,
     "metadata": {"id": "br3kd8sv"}},
    {"city": "02", "state": "31", "country": "DZ", "street": "5 boulevard de la Soummam", "zip": "31000",
     "location": None, "metadata": {"id": "br6pz1ny"}},
]


def store_records():
    records = []
    for s in STORES:
        rates = [list(rate_for(w["code"], s["desk"], s["home"])) for w in STATES]
        records.append({
            "id": s["id"], "createdAt": s["created"], "updatedAt": "2026-12-01T10:00:00.000Z", "slug": s["slug"],
            "banner": None, "action": None, "domain": None, "decoration": None,
            "name": s["name"], "iconUrl": None, "logoUrl": None, "ondarkLogoUrl": None, "userId": MERCHANT,
            "categories": [], "categoriesRelation": None, "title": s["title"], "description": s["description"],
            "addresses": ATLAS_BRANCHES if s["id"] == "sto_atlas01" else [], "address": None,
            "metadata": {
                "customOrderTags": [
                    {"userId": MERCHANT, "name": "VIP", "note": "Fidèle, plus de 5 commandes", "color": 0xFFE0A100},
                    {"userId": MERCHANT, "name": "Rappeler", "note": None, "color": 0xFF1E88E5},
                ],
                "onboardingPassed": True,
            },
            "contacts": ATLAS_CONTACTS if s["id"] == "sto_atlas01" else [], "integrations": store_integrations(s["id"]),
            "defaultShippingRates": rates,
            "verifiedAt": "2025-03-10T09:00:00.000Z" if s["id"] == "sto_atlas01" else None, "blockedAt": None,
            "configs": {
                "currencies": [{"code": "DZD", "symbol": "DA", "precision": 2, "rate": 1}],
                "selectedCurrency": "DZD",
                "languages": [
                    {"code": "ar", "name": "Arabic", "nativeName": "العربية", "rtl": True},
                    {"code": "fr", "name": "French", "nativeName": "Français", "rtl": False},
                ],
                "defaultLanguage": "ar",
                "countries": [{"code": "DZ", "name": "Algeria", "nativeName": "الجزائر"}],
                "selectedCountry": "DZ",
                "customStatusMappings": [
                    {"name": "Injoignable", "code": "no-answer", "color": 0xFFF57C00, "enabled": True,
                     "status": "pending", "deliveryStatus": None, "paymentStatus": None, "next": ["confirmed"]},
                    {"name": "Confirmée", "code": "confirmed", "color": 0xFF43A047, "enabled": True,
                     "status": "accepted", "deliveryStatus": None, "paymentStatus": None, "next": []},
                ],
                "customStatusEnabled": s["id"] == "sto_atlas01",
            },
            "shippingPriceId": "shp_" + s["slug"].split("-")[0], "metaPixelIds": None,
            "members": ATLAS_MEMBERS if s["id"] == "sto_atlas01" else {},
        })
    return records


CATEGORIES = {
    "sto_atlas01": [("cat_robes", "Robes", "Robes, caftans et djellabas"),
                    ("cat_chaussures", "Chaussures", None), ("cat_accessoires", "Accessoires", "Sacs et bijoux")],
    "sto_sahel02": [("cat_smartphones", "Smartphones", None), ("cat_audio", "Audio", "Écouteurs et enceintes"),
                    ("cat_maison", "Maison", "Petit électroménager")],
}

PRODUCTS = {
    "sto_atlas01": [
        ("Caftan brodé", "cat_robes", 12500, 7800), ("Djellaba en lin", "cat_robes", 6900, 3900),
        ("Robe kabyle", "cat_robes", 9800, 5600), ("Karakou velours", "cat_robes", 18500, 11000),
        ("Baskets cuir", "cat_chaussures", 5400, 3100), ("Sandales tressées", "cat_chaussures", 2900, 1500),
        ("Babouches", "cat_chaussures", 2200, 1100), ("Sac à main", "cat_accessoires", 4500, 2300),
        ("Foulard soie", "cat_accessoires", 1800, 700), ("Bracelet argent", "cat_accessoires", 3500, 1600),
    ],
    "sto_sahel02": [
        ("Smartphone A15 128 Go", "cat_smartphones", 38900, 33000), ("Smartphone Note 13", "cat_smartphones", 52000, 45500),
        ("Coque antichoc", "cat_smartphones", 1200, 350), ("Chargeur rapide 33W", "cat_smartphones", 2500, 1200),
        ("Écouteurs sans fil", "cat_audio", 4900, 2600), ("Enceinte Bluetooth", "cat_audio", 6500, 3900),
        ("Casque gaming", "cat_audio", 7800, 4800), ("Blender 1,5 L", "cat_maison", 8900, 6100),
        ("Fer à repasser vapeur", "cat_maison", 5600, 3500), ("Cafetière expresso", "cat_maison", 14500, 10200),
    ],
}


def slug(text):
    table = str.maketrans("àâäéèêëîïôöùûüç,", "aaaeeeeiioouuuc ")
    return "-".join(text.lower().translate(table).split())


def category_records():
    records = []
    for store_id, entries in CATEGORIES.items():
        for i, (cid, name, description) in enumerate(entries):
            moment = iso(dt.datetime(2025, 7, 1, 9, tzinfo=dt.timezone.utc) + dt.timedelta(days=i))
            records.append({"id": cid, "createdAt": moment, "updatedAt": moment, "storeId": store_id,
                            "parentId": None, "name": name, "description": description, "photoUrl": None,
                            "metadata": {}, "parent": None, "children": None})
    return records


def product_records():
    records = []
    n = 0
    for store_id, entries in PRODUCTS.items():
        for name, category_id, price, cost in entries:
            n += 1
            created = dt.datetime(2025, 8, 1, 10, tzinfo=dt.timezone.utc) + dt.timedelta(days=n * 3)
            category = next(c for c in CATEGORIES[store_id] if c[0] == category_id)
            discount = rng.choice([None, None, None, round(price * 0.1 / 100) * 100])
            stock = rng.choice([None, 0, 3, 12, 25, 40, 100])
            records.append({
                "id": f"prd_{n:03d}", "createdAt": iso(created), "updatedAt": iso(created + dt.timedelta(days=20)),
                "slug": slug(name), "decoration": None, "name": name,
                "photoUrl": f"{host}/storage/samples/products/prd_{n:03d}.webp",
                "media": [f"{host}/storage/samples/products/prd_{n:03d}.webp",
                          f"{host}/storage/samples/products/prd_{n:03d}-2.webp"],
                "storeId": store_id, "shippingMethodId": None, "shippingPriceId": None,
                "categoryId": category_id,
                "category": {"name": category[1], "description": category[2], "photoUrl": None,
                             "ondarkPhotoUrl": None, "metadata": {}},
                "categoryRelation": None, "title": name, "description": f"{name} — qualité garantie.",
                "body": f"## {name}\n\nLivraison vers les 58 wilayas, paiement à la livraison.",
                "sku": f"SKU-{n:04d}", "barcode": None, "price": price, "cost": cost, "discount": discount,
                "stock": stock, "sold": rng.randint(0, 300), "views": rng.randint(100, 9000),
                "likes": rng.randint(0, 120), "variant": None, "offers": None, "addons": None,
                "dislikes": rng.randint(0, 6),
                "status": "published" if n % 7 else "draft", "type": "physical", "integrationsData": None,
                "verifiedAt": None, "blockedAt": None, "metadata": {},
            })
    return records


def shipping_records():
    methods, prices = [], []
    for s in STORES:
        short = s["slug"].split("-")[0]
        for i, (name, extra) in enumerate([("Livraison standard", 0), ("Livraison express", 300)]):
            created = iso(dt.datetime.fromisoformat(s["created"].replace("Z", "+00:00")) + dt.timedelta(days=2 + i))
            methods.append({
                "id": f"shm_{short}_{i + 1}", "createdAt": created, "updatedAt": created, "metadata": {},
                "name": name, "description": "48 à 72 heures" if i == 0 else "24 heures dans le nord",
                "logoUrl": None, "ondarkLogoUrl": None, "price": s["home"] + extra, "forks": 0, "sourceId": None,
                "storeId": s["id"],
                "rates": [[d + extra, h + extra] for d, h in (rate_for(w["code"], s["desk"], s["home"]) for w in STATES)],
                "status": "published", "policy": "private", "verifiedAt": None,
            })
        created = iso(dt.datetime.fromisoformat(s["created"].replace("Z", "+00:00")) + dt.timedelta(days=1))
        table = {}
        for w in STATES:
            desk, home = rate_for(w["code"], s["desk"], s["home"])
            table[w["code"]] = {"home": home, "desk": desk, "pickup": None if w["code"] in SOUTH else desk - 100}
        prices.append({"id": f"shp_{short}", "createdAt": created, "updatedAt": created, "metadata": {},
                       "name": "Tarifs " + s["name"], "logoUrl": None, "storeId": s["id"],
                       "prices": {"DZ": table}, "status": "published"})
    return methods, prices


FIRST = ["Amine", "Yacine", "Sofiane", "Karim", "Walid", "Mehdi", "Riad", "Nassim", "Bilal", "Hamza", "Anis",
         "Lamine", "Fateh", "Samir", "Amina", "Meriem", "Sara", "Imane", "Lina", "Nesrine", "Yasmine", "Khadidja",
         "Rania", "Houda", "Souad", "Asma", "Feriel", "Lydia", "Chahinez", "Dounia"]
LAST = ["Benali", "Bouzid", "Haddad", "Mansouri", "Belkacem", "Cherif", "Kaci", "Meziane", "Saidi", "Toumi",
        "Zerrouki", "Boudiaf", "Hamidi", "Lounis", "Amrani", "Benaissa", "Brahimi", "Djebbar", "Ferhat", "Guerfi",
        "Hadj Ali", "Khelifi", "Larbi", "Mokrani", "Ouali", "Rahmani", "Slimani", "Yahiaoui", "Ziani", "Bensalem"]
ARABIC = ["أمين بن علي", "ياسين بوزيد", "سفيان حداد", "كريم منصوري", "مريم بلقاسم", "سارة شريف", "إيمان قاسي",
          "خديجة مزيان", "هدى سعيدي", "نسرين تومي", "وليد زروقي", "رانيا بوضياف"]
STREETS = ["Cité 500 logements, bt {n}", "Rue des frères Bouadou, n° {n}", "Lotissement El Amel, villa {n}",
           "حي 200 مسكن، عمارة {n}", "Boulevard du 1er Novembre, n° {n}", "Cité AADL, bloc {n}"]
# How often each workflow state shows up in the sample, most orders being new.
STATUS_WEIGHTS = [("pending", 30), ("accepted", 20), ("processing", 15), ("completed", 20), ("cancelled", 8),
                  ("review", 4), ("draft", 3)]


def weighted(pairs):
    total = sum(w for _, w in pairs)
    pick = rng.uniform(0, total)
    for value, weight in pairs:
        pick -= weight
        if pick <= 0:
            return value
    return pairs[-1][0]


def statuses_for(status):
    if status == "completed":
        return rng.choice([("paid", "delivered"), ("received", "delivered"), ("paid", "delivered")])
    if status == "processing":
        return "unpaid", rng.choice(["delivering", "delivering", "pending"])
    if status == "cancelled":
        return "unpaid", rng.choice(["pending", "returned"])
    return "unpaid", "pending"


def order_records(products, methods):
    by_store = {s["id"]: [p for p in products if p["storeId"] == s["id"] and p["status"] == "published"]
                for s in STORES}
    records = []
    for n in range(1, 121):
        store = STORES[0] if n % 3 else STORES[1]
        created = NOW - dt.timedelta(minutes=rng.randint(5, 60 * 24 * 60))
        state = rng.choice(STATES)
        commune = rng.choice(COMMUNES[state["code"]])
        status = weighted(STATUS_WEIGHTS)
        payment, delivery = statuses_for(status)
        shipping_type = rng.choice(["home", "home", "home", "pickup"])
        items = []
        for product in rng.sample(by_store[store["id"]], rng.choice([1, 1, 1, 2, 2, 3])):
            price = product["price"] - (product["discount"] or 0)
            items.append({"productId": product["id"], "productName": product["name"],
                          "productPhotoUrl": product["photoUrl"], "variantPath": None, "offerCode": None,
                          "offerName": None, "sku": product["sku"], "quantity": rng.choice([1, 1, 1, 2, 3]),
                          "price": price, "discount": 0, "addons": None})
        subtotal = sum(i["quantity"] * i["price"] for i in items)
        desk, home = rate_for(state["code"], store["desk"], store["home"])
        shipping = home if shipping_type == "home" else desk
        free = subtotal >= 30000
        shipping_price = 0 if free else shipping
        discount = rng.choice([0, 0, 0, 0, 200, 500]) if subtotal > 5000 else 0
        total = subtotal + shipping_price - discount
        if rng.random() < 0.2:
            name = rng.choice(ARABIC)
        else:
            name = f"{rng.choice(FIRST)} {rng.choice(LAST)}"
        phone = "0" + rng.choice("567") + "".join(str(rng.randint(0, 9)) for _ in range(8))
        method = next(m for m in methods if m["storeId"] == store["id"])
        updated = min(NOW, created + dt.timedelta(hours=rng.randint(0, 72)))
        history = []
        if status != "pending" and status != "draft":
            history.append({"createdAt": iso(updated), "status": status, "deliveryStatus": delivery,
                            "paymentStatus": payment, "message": f"status changed to {status}",
                            "code": "order.status", "userId": MERCHANT})
        metadata = {"history": history} if history else {}
        tracking = None
        if delivery in ("delivering", "delivered", "returned"):
            tracking = "YAL-" + "".join(rng.choice("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789") for _ in range(8))
        records.append({
            "id": f"ord_{n:04d}", "createdAt": iso(created), "updatedAt": iso(updated), "metadata": metadata,
            "references": [], "customerName": name, "customerPhone": phone,
            "customerEmail": None if rng.random() < 0.8 else f"client{n}@example.dz",
            "customerNote": rng.choice([None, None, None, "Appeler avant de livrer", "الاتصال بعد الساعة 5 مساءً"]),
            "customerIp": f"105.{rng.randint(96, 111)}.{rng.randint(0, 255)}.{rng.randint(1, 254)}",
            "internalNote": None,
            "shippingAddress": rng.choice(STREETS).format(n=rng.randint(1, 80)),
            "shippingCity": commune["name"], "shippingState": state["code"], "shippingCountry": "DZ",
            "shippingMethodId": method["id"], "shippingNote": None, "trackingCode": tracking,
            "paymentMethodId": "cod", "shippingType": shipping_type,
            "tags": rng.choice([[], [], [], ["VIP"], ["Rappeler"]]), "items": items, "subtotal": subtotal,
            "shippingPrice": shipping_price, "total": total, "calculatedTotal": total, "manualTotal": None,
            "discount": discount, "coupon": "RAMADAN500" if discount == 500 else None, "storeId": store["id"],
            "source": rng.choice(["storefront", "storefront", "facebook", "instagram", "pos", "tiktok"]),
            "confirmerId": MERCHANT if status in ("accepted", "processing", "completed") else None,
            "status": status, "paymentStatus": payment, "deliveryStatus": delivery, "customStatus": None,
            "customFields": {}, "store": None, "shippingMethod": None,
        })
    # Numbers follow the order of arrival; lists come newest first.
    records.sort(key=lambda o: o["createdAt"])
    for number, order in enumerate(records, start=1):
        order["id"] = f"ord_{number:04d}"
    records.reverse()
    return records


def with_variant_offers_and_addons(product):
    """The first product sells in colours and sizes, by the pair and with a gift box."""
    sizes = {"name": "Taille", "view": "chips", "required": True, "options": [
        {"name": size, "hidden": False, "type": "text", "value": size, "child": None, "sku": None, "price": None,
         "discount": None, "stock": stock, "sold": None, "mustSelectChild": False}
        for size, stock in (("M", 4), ("L", 6), ("XL", 0))]}
    colours = [("Bordeaux", 4286578688), ("Vert émeraude", 4278217052)]
    product["variant"] = {"name": "Couleur", "view": "list", "required": True, "options": [
        {"name": name, "hidden": False, "type": "color", "value": argb, "child": sizes, "sku": None,
         "price": None, "discount": None, "stock": None, "sold": None, "mustSelectChild": True}
        for name, argb in colours]}
    product["offers"] = [
        {"code": "x1", "title": "Une pièce", "subtitle": None, "price": None, "minQuantity": 1, "maxQuantity": 1,
         "freeShipping": False},
        {"code": "x2", "title": "Deux pièces", "subtitle": "Livraison offerte", "price": 23000, "minQuantity": 2,
         "maxQuantity": None, "freeShipping": True}]
    product["addons"] = [{"photoUrl": None, "title": "Boîte cadeau", "subtitle": None, "stock": 30, "price": 500,
                          "min": None, "max": 1}]
    return product


def page_document(title):
    """A small storefront document: one navbar and one order form."""
    def component(kind, instance, props):
        return {"type": kind, "instanceId": f"{kind}_{instance}", "title": None, "code": None, "propsSchema": None,
                "slotsSchema": None, "props": props, "children": [], "slots": None}
    return {"pages": {"landing_page": {"props": {}, "sections": {"main": {"components": [
        component("navbar", 1769925274262, {"logoPosition": "left", "sticky": True}),
        component("product_order_form", 1772646114988, {"title": title, "showVariants": True}),
    ]}}}}, "props": {"bg": 4294967295, "text_color": 4294967295, "padding": 0}}


def landing_page_template_records():
    records = []
    for i, (tid, name, description) in enumerate([
            ("lpt_image", "Une image", "Une grande photo du produit et le formulaire de commande"),
            ("lpt_story", "Histoire", "Le produit raconté en sections, avec les avis des clients")]):
        moment = iso(dt.datetime(2025, 6, 1, 9, tzinfo=dt.timezone.utc) + dt.timedelta(days=i))
        records.append({"id": tid, "createdAt": moment, "updatedAt": moment, "name": name,
                        "description": description, "imageUrl": f"{host}/storage/samples/templates/{tid}.webp",
                        "schema": None, "defaults": page_document("اطلب الآن")})
    return records


def landing_page_records(products):
    records = []
    for i, product in enumerate(p for p in products if p["status"] == "published"):
        if i >= 4:
            break
        moment = iso(dt.datetime(2025, 9, 1, 9, tzinfo=dt.timezone.utc) + dt.timedelta(days=i * 2))
        records.append({"id": f"lpg_{i + 1:03d}", "createdAt": moment, "updatedAt": moment,
                        "name": product["name"], "description": None,
                        "templateId": "lpt_image" if i % 2 == 0 else None, "schema": None,
                        "defaults": page_document(f"اطلب {product['name']}"), "productId": product["id"],
                        "storeId": product["storeId"], "template": None, "product": None, "store": None})
    return records


def image_prompt_template_records():
    entries = [
        ("ipt_studio", "Studio", "Le produit sur un fond uni, lumière douce",
         "Product photo of {{product}} on a {{background}} background, soft studio light", ["studio", "fond"],
         {"background": {"name": "Fond", "placeholder": "blanc", "default": "white"}}, {"background": "white"}),
        ("ipt_lifestyle", "Mise en scène", None,
         "{{product}} in a bright Algerian living room, morning light", ["lifestyle"], {}, {}),
    ]
    records = []
    for i, (tid, name, description, prompt, tags, schema, props) in enumerate(entries):
        moment = iso(dt.datetime(2025, 10, 1, 9, tzinfo=dt.timezone.utc) + dt.timedelta(days=i))
        records.append({"id": tid, "name": name, "description": description, "prompt": prompt, "tags": tags,
                        "attachments": [{"type": "image", "value": f"{host}/storage/samples/prompts/{tid}.webp",
                                         "label": "Exemple"}],
                        "previewImageUrl": f"{host}/storage/samples/prompts/{tid}-preview.webp",
                        "propsSchema": schema, "props": props, "createdAt": moment, "updatedAt": moment})
    return records


def storage_object_records(products):
    """The stored pictures of the products, in each store's "products" folder, and a logo."""
    records = []
    for i, product in enumerate(products):
        moment = iso(dt.datetime(2025, 8, 1, 10, tzinfo=dt.timezone.utc) + dt.timedelta(days=i))
        path = f"{product['storeId']}/products/{product['id']}.webp"
        records.append({"id": path, "path": path, "contentType": "image/webp", "size": 48000 + i * 1375,
                        "etag": f"{i:032x}", "createdAt": moment, "updatedAt": moment})
    for store in STORES:
        path = f"{store['id']}/logo.png"
        records.append({"id": path, "path": path, "contentType": "image/png", "size": 12288,
                        "etag": "f" * 32, "createdAt": "2025-03-01T09:00:00.000Z",
                        "updatedAt": "2025-03-01T09:00:00.000Z"})
    return records


def write(name, value):
    text = json.dumps(value, ensure_ascii=False, indent=1) + "\n"
    (OUT / f"{name}.json").write_text(text, encoding="utf-8")


def main():
    countries, states, cities, currencies = places()
    products = product_records()
    methods, prices = shipping_records()
    write("countries", countries)
    write("states", states)
    write("cities", cities)
    write("currencies", currencies)
    write("stores", store_records())
    write("categories", category_records())
    write("products", products)
    write("shipping_methods", methods)
    write("shipping_prices", prices)
    orders = order_records(products, methods)
    link_sahel_orders_to_carriers(orders)
    write("orders", orders)
    # Enriched after the orders are drawn, so that the orders stay as they were.
    with_variant_offers_and_addons(products[0])
    write("products", products)
    write("product_landing_page_templates", landing_page_template_records())
    write("product_landing_pages", landing_page_records(products))
    write("image_prompt_templates", image_prompt_template_records())
    write("feedbacks", [])
    write("storage_objects", storage_object_records(products))


if __name__ == "__main__":
    main()
