#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/: a few valid inputs each, in the
forms the game's readers meet (assets, saved files, server bodies). Run it again after changing a seed;
the files it writes are kept in git, the corpus that runs grow is not."""
import gzip
import io
import json
import os
import sqlite3
import struct
import tempfile
import zipfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def asset(path):
    with open(os.path.join(ROOT, "assets", path), "rb") as f:
        return f.read()


# A small MessagePack writer: the value kinds the saved files use.
def mp(value):
    if value is None:
        return b"\xc0"
    if value is True:
        return b"\xc3"
    if value is False:
        return b"\xc2"
    if isinstance(value, int):
        if 0 <= value < 128:
            return bytes([value])
        if -32 <= value < 0:
            return struct.pack("b", value)
        if 0 <= value < 2**32:
            return b"\xce" + struct.pack(">I", value)
        if -(2**31) <= value < 0:
            return b"\xd2" + struct.pack(">i", value)
        return b"\xd3" + struct.pack(">q", value)
    if isinstance(value, float):
        return b"\xcb" + struct.pack(">d", value)
    if isinstance(value, str):
        raw = value.encode("utf-8")
        if len(raw) < 32:
            return bytes([0xA0 | len(raw)]) + raw
        return b"\xd9" + bytes([len(raw)]) + raw
    if isinstance(value, list):
        head = bytes([0x90 | len(value)]) if len(value) < 16 else b"\xdc" + struct.pack(">H", len(value))
        return head + b"".join(mp(v) for v in value)
    if isinstance(value, dict):
        head = bytes([0x80 | len(value)]) if len(value) < 16 else b"\xde" + struct.pack(">H", len(value))
        return head + b"".join(mp(k) + mp(v) for k, v in value.items())
    raise TypeError(value)


def png(width, height, color_type=6):
    channels = {0: 1, 2: 3, 6: 4}[color_type]
    rows = b"".join(b"\x00" + bytes((x * 37 + y * 11 + c * 5) & 0xFF for x in range(width) for c in range(channels))
                    for y in range(height))

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def zip_bytes(entries, method=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as archive:
        for name, data in entries:
            # A fixed date: the same seeds on every run of this script.
            archive.writestr(zipfile.ZipInfo(name, date_time=(2026, 1, 15, 12, 0, 0)), data, compress_type=method)
    return buffer.getvalue()


def sqlite_file(schema, insert, rows, version=0):
    """The bytes of a database made by the statements of `schema`, the rows put by `insert`, and the version."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "file.db")
        db = sqlite3.connect(path)
        for statement in schema:
            db.execute(statement)
        if rows:
            db.executemany(insert, rows)
        if version:
            db.execute(f"PRAGMA user_version = {version}")
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


def store_db(rows, schema=("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                           "value TEXT NOT NULL)",)):
    return sqlite_file(schema, "INSERT INTO kv VALUES (?, ?, ?)", rows)


def main():
    # url: mode byte 1 = parse the whole text; 0 = parts for the setters (length-prefixed).
    for i, text in enumerate(["https://user:pw@example.com:8080/a/b/../c?x=1&y=%20z#frag",
                              "tarnesk://open/level?id=12&from=push", "http://[2001:db8::1]/p", "mailto:a@b.c",
                              "http://192.168.0.1:80/?a&b=&=c"]):
        put("url", f"text{i}", b"\x01" + text.encode())

    def part(s):
        return bytes([len(s)]) + s.encode()
    put("url", "parts0", b"\x00" + part("https") + part("me") + part("example.com") + b"\x00" + part("443") +
        part("/a b/c") + part("top"))

    put("xml_to_json", "layout.xml", '<Layer w="${w}" name="${name}"><Sprite frame="a.png" n="$n"/>'
        '<Label text="Hi &amp; bye">tail</Label><Row><Button/><Button/></Row></Layer>')
    put("xml_to_json", "self.xml", '<Node a="${self}" b="${pair}${missing}" c="$w"/>')
    put("sax_parser", "doc.xml", '<?xml version="1.0"?><root a="1"><!-- c --><child b="x">text &lt; more</child>'
        '<![CDATA[raw]]></root>')
    put("sax_parser", "ns.xml", '<a:b xmlns:a="u"><c/>\n  <d e="f"/></a:b>')

    plist = ('<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>'
             '<key>a.png</key><dict><key>frame</key><string>{{0,0},{32,16}}</string><key>offset</key>'
             '<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{32,16}</string></dict>'
             '<key>b.png</key><dict><key>textureRect</key><string>{{32,0},{8,8}}</string><key>textureRotated</key>'
             '<true/><key>spriteSourceSize</key><string>{8,8}</string></dict></dict><key>metadata</key><dict>'
             '<key>format</key><integer>3</integer><key>textureFileName</key><string>sheet.png</string></dict>'
             '</dict></plist>')
    particles = ('<plist><dict><key>duration</key><real>0.5</real><key>maxParticles</key><integer>40</integer>'
                 '<key>particleLifespan</key><real>0.8</real><key>particleLifespanVariance</key><real>0.2</real>'
                 '<key>textureFileName</key><string>spark.png</string><key>list</key><array><integer>1</integer>'
                 '<date>2026-01-01T00:00:00Z</date><data>AAEC</data></array></dict></plist>')
    put("property_list", "sheet.plist", plist)
    put("property_list", "particles.plist", particles)

    fnt = ('info face="Score" size=32 bold=0 italic=0\n'
           'common lineHeight=52 base=40 scaleW=64 scaleH=64 pages=1\n'
           'page id=0 file="score.png"\n'
           'chars count=3\n'
           'char id=49 x=0 y=0 width=20 height=40 xoffset=1 yoffset=2 xadvance=22 page=0\n'
           'char id=65 x=20 y=0 width=24 height=40 xoffset=0 yoffset=2 xadvance=26 page=0\n'
           'char id=86 x=0 y=0 width=24 height=40 xoffset=0 yoffset=0 xadvance=24 page=0\n'
           'kernings count=1\nkerning first=65 second=86 amount=-2\n')
    put("bitmap_font", "score.fnt", fnt)
    put("bitmap_font", "crlf.fnt", fnt.replace("\n", "\r\n"))

    skeleton = {
        "skeleton": {"hash": "x", "spine": "3.8.99", "width": 300, "height": 200},
        "bones": [{"name": "root"}, {"name": "lid", "parent": "root"}],
        "slots": [{"name": "box", "bone": "root", "attachment": "box_closed"}, {"name": "shine", "bone": "lid"}],
        "skins": [{"name": "default", "attachments": {"box": {"box_closed": {"width": 10}, "box_open": {}}}},
                  {"name": "gold", "attachments": {"shine": {"shine_gold": {}}}}],
        "events": {"sparkle": {"int": 3, "float": 0.5, "string": "s"}, "thud": {}},
        "animations": {
            "box_open": {"bones": {"lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}]}},
                         "events": [{"time": 0.3, "name": "sparkle"}, {"time": 0.4, "name": "thud", "int": 2}]},
            "idle": {"slots": {"box": {"attachment": [{"time": 0.2, "name": "box_open"}]}}},
        },
    }
    atlas = "box.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nbox_closed\n  xy: 0, 0\n"
    put("skeleton_json", "box", json.dumps(skeleton) + "\n%%ATLAS%%\n" + atlas)
    put("skeleton_json", "spin", json.dumps({"animations": {"spin": {"bones": {"b": {"rotate": [{"time": 0.25}]}}}}}))
    put("skeleton_json", "old_skins", json.dumps({"skins": {"default": {"box": {"a": {}}}},
                                                  "animations": {"a": {"events": [{"time": 1, "name": "e"}]}}}))

    put("png_image", "rgba.png", png(4, 3, 6))
    put("png_image", "rgb.png", png(5, 2, 2))
    put("png_image", "gray.png", png(3, 3, 0))
    put("png_image", "jpeg", b"\xff\xd8\xff\xe0\x00\x10JFIF\x00")

    put("rich_text", "styles", b"\x05" + b"Hello <font face='fonts/Roboto-Bold.ttf' size='30' color='#ff8800'>big"
        b"</font> <u>under</u> <outline color='#000000' size='2'>line</outline>\n<a href='https://x.y/'>link</a> " +
        "中文字".encode())
    put("rich_text", "plain", b"\x00two words\tand   spaces")

    for i, cells in enumerate(["10-11-01", "1111", "1-1-1-1", "111-010", "11-11", "101-010-101"]):
        put("shape_cells", f"cells{i}", cells)
    put("shape_config", "shape_config.json", asset("config/shape_config.json"))
    put("shape_config", "small.json", json.dumps({"shapes": [{"cells": "11", "group": 2}],
                                                  "groups": {"2": [{"x": 1, "y": 2, "z": 3}]},
                                                  "rule1": {"x": 1.5, "y": 2}, "rule2": {"x": 0, "y": 0}}))

    state = {"clv": 3, "cexp": 120, "hsc": 5400, "csc": 820, "shct": 14, "hold": 1, "rota": 2, "resm": 0,
             "cmb2": 4, "cmb3": 1, "cmb4": 0, "cmb5": 0, "cmb6": 0, "dur": 95.5, "ldur": 12.25, "ctnm": 1,
             "fid": [True, False] * 50, "dec": [0, 1, 2, 3] * 25,
             "shd": [{"pos": 0, "dec": 2, "raw": "10-11-01"}, {"pos": 1, "dec": 0, "raw": "1111"}], "rwcn": 2}
    put("classic_state", "state", mp(state))
    put("classic_state", "fresh", mp({"clv": 1, "hsc": 0}))

    put("quantile_cache", "quantileData", mp({"buckets": [{"mean": 100, "n": 10}, {"mean": 200, "n": 30},
                                                          {"mean": 300, "n": 60}], "time": 1768478400,
                                              "rank": 0.5}))
    put("quantile_cache", "empty", mp({}))

    put("string_table", "en.json", asset("i18n/en.json"))
    put("string_table", "formats.json", json.dumps({"score": "Score %d", "hello": "Hello %s!", "t": "%.1f s",
                                                    "pos": "%2$s %1$d", "mix": "%d %s %lld", "pct": "100%%"}))

    put("remote_config", "remote_config.json", json.dumps({"enable_tutorial": 0, "rate_interval": "1,2,3",
                                                           "enter_ad_interval": 30.5, "flag": True,
                                                           "nested": {"a": [1, 2]}, "none": None}))

    put("zip_reader", "archive.zip", zip_bytes([("data.msgpack", mp({"a": [1, 2, 3]})), ("data.json", '{"a":1}'),
                                                ("img/a.png", png(2, 2)), ("img/sub/", b""),
                                                ("img/sub/b.png", png(1, 1))]))
    put("zip_reader", "stored.zip", zip_bytes([("data.msgpack", mp([1, "x"])), ("readme.txt", "hello")],
                                              zipfile.ZIP_STORED))

    put("key_value_store", "prefs.db", store_db([("lang", 1, "3"), ("name", 2, "player"), ("sound", 0, "1")]))
    put("key_value_store", "empty.db", store_db([]))
    # A database that is not the store's: "kv" is a view over a bounded recursive query.
    put("key_value_store", "view.db", store_db([], ("CREATE VIEW kv AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
                                                    "SELECT n + 1 FROM c LIMIT 3) SELECT 'k' || n AS key, 1 AS type, "
                                                    "n AS value FROM c",)))

    put("server_reply", "quantile", b"\x00\x00" + json.dumps({"result": {"buckets": [{"mean": 100, "n": 10},
                                                                                      {"mean": 250, "n": 5}]}}).encode())
    put("server_reply", "gzip", b"\x01\x01" + gzip.compress(b'{"result":{"buckets":[]}}', mtime=0))
    put("server_reply", "forbidden", b"\x06\x00{\"code\":403}")
    put("server_reply", "post", b"\x00\x02{\"ok\":true}")
    # The account store's registration reply (flag 0) and cloud copy (flag 1).
    put("account_reply", "register", b'\x00{"id": 9, "token": "new", "type": 0, "name": "Guest"}')
    put("account_reply", "register_bad", b'\x00{"id": "x", "token": 5')
    put("account_reply", "sync", b'\x01{"data": {"allBest": 4200, "record": {"20260115": 1200, "20260110": 900}}}')
    put("account_reply", "sync_shapes", b'\x01{"data": {"allBest": 1e300, "record": [1,2]}}')
    put("account_reply", "sync_no_data", b"\x01[]")
    put("server_reply", "recorder_switch", b"\x00\x04{\"enable\":true}")

    put("xxtea", "block", b"\x10" + b"0123456789abcdef" + b"some saved bytes to cipher")
    put("xxtea", "shortkey", b"\x03key" + bytes(range(40)))

    put("base64", "text", "aGVsbG8gd29ybGQ=")
    put("base64", "bytes", bytes(range(0, 256, 7)))

    put("utf8", "mixed", "plain é 中文 😀".encode())
    put("utf8", "bad", b"ok \xc3\x28 \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82")

    put("account_file", "guid", mp({"id": 1234, "token": "t0k3n", "name": "Player", "avatar": "https://a/b.png",
                                    "type": 3, "ts": 1768478400}))
    put("account_file", "guest", mp({"id": 0, "token": "", "type": 0}))

    put("check_in_record", "week", mp({"common": {"1": True, "2": True, "3": False}, "giftbox": {"3": True},
                                       "vip": {"1": True}}))
    put("check_in_record", "long", mp({"common": {str(d): True for d in range(1, 10)}, "giftbox": {}, "vip": {}}))
    put("bonus_reply", "coins", json.dumps({"status": 0, "content": {"type": "COIN", "count": 50}}))
    put("bonus_reply", "rotators", json.dumps({"status": 0, "content": {"type": "ROTATE", "count": 3}}))
    put("bonus_reply", "expired", json.dumps({"status": 1}))
    put("bonus_reply", "count_text", json.dumps({"status": 0, "content": {"type": "COIN", "count": "50"}}))
    put("bonus_reply", "multiple", json.dumps({"payload": {"status": 0, "rewards": [{"type": "COIN", "count": 5}]}}))

    put("bonus_token_file", "tokens", mp({"tokens": ["TOKEN", "x/y", "abc?x=1"]}))
    put("bonus_token_file", "array", mp(["TOKEN"]))
    put("bonus_token_file", "mixed", mp({"tokens": ["A", 5, "B"]}))

    put("intent_link", "app_scheme", "pellwicksparvel://b/abc%3Fx%3D1")
    put("intent_link", "web_bonus", "https://any.example/b/TOKEN/more")
    put("intent_link", "open_market", "https://any.example/openMarket/")
    # Layouts as the dialogs ship them, and one with every kind of value the makers read.
    for path in ["layout/game/continue_dialog.xml", "layout/common/pause.xml", "layout/task/daily_task_gift.xml",
                 "layout/rate/rate_greet.xml", "fenwa/layout/loading_layer.xml", "layout/shop/shop_dialog.xml",
                 "layout/level/level_up_animation.xml"]:
        put("layout_document", os.path.basename(path), asset(path))
    put("layout_document", "kinds.xml",
        '<Container id="root" size="-1,-1" align="center"><Row offset="0,10"><Sprite src="${pic}" scale="0.5"/>'
        '<Label text="${title}" fontSize="30" color="#ff8800" width="200"/></Row>'
        '<Column><Button id="ok" text="OK" size="120,60" mask="${pic}"/><GameCoinHud/><Version/></Column>'
        '<Action><Sequence><FadeIn time="0.2"/><MoveBy time="0.1" offset="10,0"/></Sequence></Action>'
        '<Clip stencil="${pic}"><LayerColor color="#00000080" size="50,50"/></Clip></Container>')

    # Action documents: a way byte (0 the document itself, 1 by name, 2 scaled, 3 and 4 moved), then the text.
    for way, path in [(0, "anim/fall_cell.xml"), (1, "anim/combo_score.xml"), (2, "anim/continue_dialog_enter.xml"),
                      (0, "anim/generate_cell.xml"), (3, "anim/shape_drop_down.xml"), (4, "anim/game_record.xml"),
                      (1, "anim/level_up_animation.xml")]:
        put("action_document", f"{way}_{os.path.basename(path)}", bytes([way]) + asset(path))
    put("action_document", "5_root", b"\x05<Sequence repeat='2'><ScaleTo time='0.1' scale='${x}'/>"
        b"<CallFunc name='cb'/><DelayTime time='${time}'/></Sequence>")

    put("transition_document", "home_game.xml", asset("trans/home_game.xml"))
    put("transition_document", "fade_in.xml", asset("trans/fade_in.xml"))
    put("transition_document", "splash_to_game.xml", asset("trans/splash_to_game.xml"))

    put("daily_tasks", "dailyTask", mp({"t": 1768478400, "dt": [{"i": 0, "n": 2, "c": False},
                                                               {"i": 3, "n": 100, "c": False},
                                                               {"i": 5, "n": 1, "c": True}]}))
    put("daily_tasks", "empty", mp({"t": 0, "dt": []}))
    put("daily_tasks", "day", mp({"dt": [{"c": False, "i": 0, "n": 1}, {"c": True, "i": 1, "n": 1},
                                         {"c": False, "i": 3, "n": 5200}, {"c": False, "i": 8, "n": 0}],
                                  "t": 1768478400}))

    put("recorder_record", "record", mp([{"action": 0, "delta": 0},
                                         {"action": 8, "params": {"pos": 3, "raw": "10-11"}, "delta": 1250},
                                         {"action": 4, "delta": 90000}]))

    put("update_reply", "prompt", json.dumps({"result": {"id": 7, "title": "New version", "msg": "Please update",
                                                         "buttons": [{"title": "Update", "action": "update"},
                                                                     {"title": "Later", "action": "cancel"},
                                                                     {"title": "Skip", "action": "skip"}]}}))
    put("update_reply", "link", json.dumps({"result": {"buttons": [{"title": "Read", "action": "openUrl",
                                                                    "url": "https://example.com/news"}]}}))

    put("skeleton_json", "gift_box", asset("spine/task/gift_box.json") + b"\n%%ATLAS%%\n" +
        asset("spine/task/gift_box.atlas"))
    put("skeleton_json", "done_best_week", asset("spine/done/done_best_week.json") + b"\n%%ATLAS%%\n" +
        asset("spine/done/done_best_week.atlas"))
    for path in ["particle/game_fireworks.plist", "particle/cell_clear/dust_1.plist"]:
        put("property_list", os.path.basename(path), asset(path))

    put("desktop_touch_script", "taps.txt", "# a tap and a drag\n0.5 down 375 667\n0.6 up 375 667\n"
        "1.0 down 100 200\n1.1 move 150 250\n1.2 up 200 300\n1.5 key back\n2 shot end.png\n")
    put("desktop_options", "all", "--headless\n--frames=30\n--frame\n750x1334\n--seed\n7\n--touches\nt.txt\n"
        "--screenshot=out.png\n--tutorial\n--writable-dir\n/tmp/w\n--settings=s.json")
    put("desktop_options", "help", "--help")

    # The game database: the table of each day's best score at the version the game writes.
    def game_db(rows, schema=("CREATE TABLE IF NOT EXISTS records (date   DATE    PRIMARY KEY,record INTEGER "
                              "DEFAULT 0)",)):
        return sqlite_file(schema, "INSERT INTO records VALUES (?, ?)", rows, version=2)
    put("game_database", "game.db", game_db([("2026-01-15", 800), ("2026-01-12", 1400), ("2025-12-20", 2100)]))
    put("game_database", "empty.db", game_db([]))
    # Not the game's: "records" is a view over a bounded recursive query.
    put("game_database", "view.db", game_db([], ("CREATE TABLE t (x)", "CREATE VIEW records AS WITH RECURSIVE "
                                                 "c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c LIMIT 3) SELECT "
                                                 "'2026-01-1' || n AS date, n AS record FROM c")))

    # The wallet: 0x01 and a plain document (the target enciphers it), or 0x00 and the stored bytes as such.
    put("wallet_file", "defaults", b"\x01" + mp({"coins": 50, "rotate": 2, "spin_coin": 0}))
    put("wallet_file", "raw_keys", b"\x01" + mp({"coins": 7, "dailyCoinT": 1768478400, "rotate": 0, "x": 3}))
    put("wallet_file", "odd_values", b"\x01" + mp({"coins": "12", "rotate": -4, "spin_coin": 2**40}))
    put("wallet_file", "not_an_object", b"\x01" + mp([1, 2]))
    put("wallet_file", "foreign", b"\x00" + bytes(range(7, 87, 3)))


if __name__ == "__main__":
    main()
