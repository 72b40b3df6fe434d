#!/usr/bin/env python3
"""Writes the front end's placeholder assets: flat-colour pictures and atlases, silent sounds,
bitmap-font descriptions, skeleton files and the map's table of button positions. Nothing here is
drawn or heard by the headless build; the files only have to be there, with the names, frames,
animations and positions the screens ask for. Run it from anywhere; it writes under assets/.

    python3 scripts/placeholder_assets.py
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write(name, data):
    path = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def png(width, height, rgba):
    """A flat-colour PNG of the given size."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    row = b"\x00" + bytes(rgba) * width
    raw = row * height
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scrambled(data):
    """Bytes 100 to 199 bit-inverted, as marked atlas textures are stored."""
    out = bytearray(data)
    for i in range(100, min(200, len(out))):
        out[i] ^= 0xff
    return bytes(out)


def jpeg_grey_8x8():
    """A baseline JPEG of one mid-grey 8 x 8 block, with one-code Huffman tables."""
    soi, eoi = b"\xff\xd8", b"\xff\xd9"
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
    dqt = b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + b"\x01" * 64
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, 8, 8, 1) + b"\x01\x11\x00"
    # One symbol of length 1 in each table: DC category 0, AC end of block.
    dht_dc = b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + b"\x01" + b"\x00" * 15 + b"\x00"
    dht_ac = b"\xff\xc4" + struct.pack(">H", 20) + b"\x10" + b"\x01" + b"\x00" * 15 + b"\x00"
    sos = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + b"\x00\x3f\x00"
    scan = b"\x3f"  # "0" (DC 0), "0" (end of block), padded with ones
    return soi + app0 + dqt + sof + dht_dc + dht_ac + sos + scan + eoi


def silent_mp3(frames=3):
    """A few MPEG-1 layer III frames (128 kbit/s, 44.1 kHz) holding silence."""
    header = b"\xff\xfb\x90\x64"
    frame = header + b"\x00" * (417 - len(header))
    return frame * frames


def atlas(name, frames, rgba, scramble=False):
    """An atlas: one texture and a property list of frame rectangles laid out in a row."""
    x, height, entries = 0, 0, []
    for frame, (w, h) in frames:
        entries.append("    <key>%s</key><string>%d 0 %d %d</string>" % (frame, x, w, h))
        x += w
        height = max(height, h)
    texture = png(max(x, 1), max(height, 1), rgba)
    write(name + ".png", scrambled(texture) if scramble else texture)
    write(name + ".plist",
          '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n'
          "  <key>texture</key><string>%s.png</string>\n  <key>frames</key><dict>\n%s\n"
          "  </dict>\n</dict></plist>\n" % (name, "\n".join(entries)))


def bitmap_font(name, height):
    page = os.path.splitext(name)[0] + ".png"
    write(page, png(160, height, (255, 255, 255, 255)))
    chars = "\n".join(
        "char id=%d x=%d y=0 width=16 height=%d xoffset=0 yoffset=0 xadvance=16 page=0 chnl=15"
        % (ord(c), i * 16, height) for i, c in enumerate("0123456789"))
    write(name, "info face=\"tilo\" size=%d\ncommon lineHeight=%d base=%d pages=1\n"
          "page id=0 file=\"%s\"\nchars count=10\n%s\n"
          % (height, height, height, os.path.basename(page), chars))


def skeleton(stem, animations, skins=("default",)):
    write(stem + ".json", json.dumps({"skins": list(skins), "animations": animations},
                                     indent=2) + "\n")
    write(stem + ".png", png(32, 32, (200, 200, 200, 255)))
    base = os.path.basename(stem)
    write(stem + ".atlas", "%s.png\nsize: 32,32\nformat: RGBA8888\nfilter: Linear,Linear\n"
          "repeat: none\n%s\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n"
          "  offset: 0, 0\n  index: -1\n" % (base, base))


def map_positions():
    """143 button positions winding up the map: one cycle of 130 places is 8636 high."""
    children = []
    for i in range(143):
        x = 240 + 150 * math.sin(i * 0.9)
        y = 120 + round(8636 * i / 130)
        children.append({"name": "position_%d" % i, "pos": [round(x), y]})
    lines = ",\n".join("        " + json.dumps(child) for child in children)
    write("csb_map1/node_map_position.csb",
          '{\n  "kind": "Node",\n  "name": "node_map_position",\n  "children": [\n'
          '    {\n      "kind": "Node",\n      "name": "node_level_buttons_position",\n'
          '      "children": [\n%s\n      ]\n    }\n  ]\n}\n' % lines)


# ---- Layouts of the dialogs no screen opens -------------------------------------------------

ICON_NAMES = ("coin_big", "coin_normal", "coin_little", "hammer", "bomb", "same", "life_one",
              "life_unlimited", "beforelineline", "beforebombbomb", "beforesame")


def layout(name, root, frames=None, timeline=None):
    """A UI-editor layout: a node tree, with an optional timeline of keyed node properties."""
    if frames is not None:
        root["frames"] = frames
        root["timeline"] = timeline or {}
    write(name, json.dumps(root, indent=2) + "\n")


def node(kind, name, pos=None, size=None, children=None, **extra):
    out = {"kind": kind, "name": name}
    if pos is not None:
        out["pos"] = list(pos)
    if size is not None:
        out["size"] = list(size)
    out.update(extra)
    if children:
        out["children"] = children
    return out


def backdrop():
    return node("Panel", "sprite_dialog_back", size=(480, 800), modal=True, background="solid",
                background_color=[0, 0, 0], background_opacity=150)


def icons(name, names, pos=(0, 0)):
    return node("Node", name, pos=pos,
                children=[node("Sprite", "icon_" + n, size=(56, 56)) for n in names])


def pop_in(target, opened, end):
    """A panel scaled up from nothing to its opening frame and back down to the end."""
    return {target: [{"frame": 0, "scale": 0}, {"frame": opened, "scale": 1},
                     {"frame": max(opened, end - 20), "scale": 1}, {"frame": end, "scale": 0}]}


def dialog(name, panel_children, opened, end, size=(440, 600)):
    return node("Node", name, size=(480, 800), children=[
        backdrop(), node("Sprite", "panel_" + name, pos=(240, 400), size=size,
                         children=panel_children)]), end, pop_in("panel_" + name, opened, end)


def unreached_layouts():
    boxes = []
    for i in range(9):
        x, y = -140 + 140 * (i % 3), 120 - 140 * (i // 3)
        boxes.append(node("Node", "node_gift_%d" % i, pos=(x, y), children=[
            node("Sprite", "sp_light_effect", size=(120, 120)),
            node("Sprite", "node_gift", size=(100, 100)),
            icons("node_icon", ("coin_little", "coin_normal", "coin_big", "hammer",
                                "beforebombbomb", "beforelineline", "beforesame",
                                "life_unlimited")),
            node("BitmapText", "label_count", pos=(0, -40), text="*0", visible=False),
            node("BitmapText", "label_count_left", pos=(0, -40), text="*0", visible=False),
            node("Button", "button_clicked", size=(110, 110))]))
    message = node("Node", "node_message", pos=(0, 250), visible=False, children=[
        node("Sprite", "sp_message_en", size=(360, 60)),
        node("Sprite", "sp_message_zh", size=(360, 60))])
    tree, end, timeline = dialog("dialog_dailybox", [message] + boxes + [
        node("Button", "button_getit", pos=(0, -270), size=(200, 70))], 80, 120,
        size=(460, 640))
    layout("csb_ui999/daily_box_gift/dialog_dailybox.csb", tree, end, timeline)
    layout("csb_ui999/daily_box_gift/node_gift.csb", node("Node", "node_gift_turn"), 30,
           {"node_gift": [{"frame": 0, "scale": 1}, {"frame": 15, "scale": 1.2},
                          {"frame": 30, "scale": 1}]})

    tree, end, timeline = dialog("dialog_thanks", [
        node("Panel", "panel_pub1", size=(400, 300)),
        node("Button", "button_get_it", pos=(0, -200), size=(200, 70))], 40, 60)
    layout("csb_ui_dialog/dialog_thanks.csb", tree, end, timeline)

    boosters = ("hammer", "same", "bomb", "beforelineline", "beforebombbomb", "beforesame")
    tree, end, timeline = dialog("dialog_freeitem", [
        node("Sprite", "sp_magic_text", pos=(0, 150), size=(300, 50))] +
        [node("Sprite", "sprite_magic_" + b, size=(120, 120)) for b in boosters] + [
        node("Button", "button_goon", pos=(0, -200), size=(200, 70)),
        node("Button", "button_close", pos=(190, 270), size=(60, 60))], 40, 60)
    layout("csb_ui1/dialog_freeitem.csb", tree, end, timeline)

    tree, end, timeline = dialog("dialog_setting", [
        node("Button", "button_music1", pos=(-80, 120), size=(100, 100)),
        node("Button", "button_music2", pos=(-80, 120), size=(100, 100)),
        node("Button", "button_sound1", pos=(80, 120), size=(100, 100)),
        node("Button", "button_sound2", pos=(80, 120), size=(100, 100)),
        node("Button", "button_ranking", pos=(0, -20), size=(220, 70)),
        node("Button", "button_freecoins", pos=(0, -120), size=(220, 70)),
        node("Button", "button_close", pos=(190, 270), size=(60, 60))], 80, 120)
    layout("csb_ui999/dialog_setting.csb", tree, end, timeline)

    sections = []
    for i, kind in enumerate(("level", "star", "ad", "magicuse")):
        sections.append(node("Sprite", "sp_achieve_" + kind, pos=(0, 180 - 120 * i),
                             size=(400, 110), children=[
            node("BitmapText", "label_target", pos=(-120, 20), text="0"),
            node("BitmapText", "label_award", pos=(60, 20), text="*0"),
            node("BitmapText", "label_progress", pos=(-40, -30), text="0/0"),
            node("LoadingBar", "loadingbar_percent", pos=(-40, -30), size=(200, 20), percent=0),
            icons("node_icon", ICON_NAMES, pos=(20, 20)),
            node("Sprite", "sp_checked", pos=(150, 0), size=(50, 50)),
            node("Button", "button_getit", pos=(150, 0), size=(90, 60))]))
    result = node("Node", "node_result", children=[
        node("Sprite", "sp_light", size=(300, 300)),
        icons("node_icon_effect", ICON_NAMES),
        node("BitmapText", "label_award", pos=(0, -60), text="*0")])
    tree, end, timeline = dialog("dialog_achievement", sections + [
        node("Button", "button_close", pos=(190, 270), size=(60, 60)), result], 40, 70)
    layout("csb_ui888/dialog_achievement.csb", tree, end, timeline)

    for kind, start, stop in (("open", 0, 800), ("close", 800, 0)):
        layout("csb_loading/node_loading_%s.csb" % kind, node("Node", "node_loading_" + kind,
               size=(480, 800), children=[
                   node("Panel", "panel_clip", size=(480, 800), clip=True, children=[
                       node("Sprite", "sp_loading_cover", pos=(240, 400), size=(480, 800))]),
                   node("Sprite", "node_scroll", pos=(240, start), size=(480, 60))]), 60,
               {"node_scroll": [{"frame": 0, "pos": [240, start]},
                                {"frame": 60, "pos": [240, stop]}]})

    tree, end, timeline = dialog("dialog_christmas_shop", [
        node("BitmapText", "label_money2_count", pos=(0, 240), text="0")] +
        [node("Button", "button_buy%d" % i, pos=(-140 + 140 * i, 0), size=(120, 160), children=[
            node("BitmapText", "label_price_number", pos=(0, -60), text=str(price))])
         for i, price in enumerate((30, 50, 80))] + [
        node("Button", "button_close", pos=(190, 270), size=(60, 60))], 40, 60)
    layout("csb_ui888/christmas_ui/dialog_christmas_shop.csb", tree, end, timeline)

    tree, end, timeline = dialog("dialog_help",
        [node("Sprite", "icon_%02d" % n, size=(380, 460)) for n in range(1, 12)] + [
        node("Button", "button_prev", pos=(-150, -260), size=(80, 60)),
        node("Button", "button_next", pos=(150, -260), size=(80, 60)),
        node("Button", "button_close", pos=(190, 270), size=(60, 60))], 40, 70)
    layout("csb_ui888/dialog_help.csb", tree, end, timeline)

    write("pic_background/background_loading.jpg", jpeg_grey_8x8())
    skeleton("spine/lihe", {"animation": 3.0})
    write("particle/particle_lihe.plist",
          '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
          "\t<key>total</key><integer>60</integer>\n"
          "\t<key>duration</key><real>1.5</real>\n"
          "\t<key>life</key><real>1</real>\n"
          "\t<key>angle</key><real>90</real>\n"
          "\t<key>angle_variance</key><real>180</real>\n"
          "\t<key>speed</key><real>120</real>\n"
          "\t<key>start_size</key><real>16</real>\n"
          "\t<key>end_size</key><real>2</real>\n"
          "</dict>\n</plist>\n")
    for sound in ("sound_gift_get", "sound_create"):
        write("music/%s.mp3" % sound, silent_mp3())


def main():
    write("background/back_game0.jpg", jpeg_grey_8x8())

    button = (64, 64)
    map_frames = [(n, button) for n in (
        "m_button_lock.png", "m_button_lock_boss.png",
        "m_button_star0_0.png", "m_button_star0_1.png",
        "m_button_star1_0.png", "m_button_star1_1.png",
        "m_button_star0_0_boss.png", "m_button_star0_1_boss.png",
        "m_button_star1_0_boss.png", "m_button_star1_1_boss.png")]
    map_frames += [("stage_map_current.png", (48, 64)), ("map_path.png", (480, 96)),
                   ("map_cloud.png", (160, 64)), ("map_flower.png", (480, 300)),
                   ("map_coming_soon.png", (240, 80)), ("map_setting.png", (56, 56)),
                   ("map_setting_back.png", (72, 260)), ("map_music_on.png", (56, 56)),
                   ("map_music_off.png", (56, 56)), ("map_sound_on.png", (56, 56)),
                   ("map_sound_off.png", (56, 56))]
    atlas("tex/ui_map", map_frames, (96, 168, 72, 255))

    coin_frames = [(n, size) for n, size in (
        ("top_bar_back.png", (480, 80)), ("top_coin.png", (40, 40)), ("top_life.png", (40, 40)),
        ("top_counter_back.png", (140, 44)), ("top_button_add.png", (40, 40)),
        ("top_button_spin.png", (64, 64)), ("top_spin_free.png", (48, 24)),
        ("top_button_video_box.png", (64, 64)), ("top_red_dot.png", (16, 16)),
        ("top_video_box_1.png", (48, 48)), ("top_video_box_2.png", (48, 48)),
        ("top_video_box_3.png", (48, 48)), ("top_button_treasure.png", (64, 64)),
        ("top_award_box.png", (64, 64)), ("top_award_bar.png", (120, 16)),
        ("top_doing_frame.png", (72, 72)), ("top_button_open_box.png", (72, 72)),
        ("top_box_shine.png", (96, 96)), ("top_button_christmas.png", (64, 64)),
        ("top_button_photoes.png", (64, 64)), ("top_button_valentine.png", (64, 64)),
        ("top_button_valentine_discount.png", (64, 64)),
        ("top_button_third_model.png", (64, 64)), ("top_button_coin_carnival.png", (64, 64)),
        ("top_button_free_coin.png", (72, 72)), ("coin_add_effect.png", (64, 64)))]
    atlas("tex/ui_coin", coin_frames, (240, 196, 64, 255))

    treasure_frames = [(n, size) for n, size in (
        ("treasure_back.png", (440, 560)), ("treasure_close.png", (56, 56)),
        ("treasure_play.png", (180, 64)), ("treasure_box.png", (64, 64)),
        ("treasure_box_off.png", (64, 64)), ("treasure_step.png", (24, 24)),
        ("treasure_step_off.png", (24, 24)))]
    # Stored scrambled: the preload list marks it with ",e".
    atlas("tex/ui_treasure", treasure_frames, (150, 96, 40, 255), scramble=True)

    # The board's particle atlas: the stars and dots, and every frame an obstacle's burst names.
    bursts = ["particle_jelly1", "particle_jelly2", "particle_lock1", "particle_lock2",
              "particle_lock3", "particle_moveoil1", "particle_oil1", "particle_oil2",
              "particle_move_static_stone5", "particle_chocolate1", "particle_chocolate2",
              "particle_stone_oil", "particle_stone_color_pub", "particleother_symbol_light",
              "particle_mushroom1", "particle_mushroom2"]
    for stem in ("particle_move_stone", "particle_hard_move_stone", "particle_move_static_stone",
                 "particle_stone", "particle_hardstone"):
        bursts += ["%s%d" % (stem, n) for n in range(1, 6)]
    for c in range(8):
        bursts += ["particle_stone_color%d" % c, "particle_stone_color%d_leaf" % c,
                   "particle_egg%d" % c, "particle_luck%d" % c]
    burst_frames = [(n + ".png", (16, 16)) for n in sorted(set(bursts))]
    atlas("tex/particle_tex", [("particle_star.png", (32, 32)), ("particle_dot.png", (16, 16))] +
          burst_frames, (255, 255, 255, 255))
    # The tutorial's pictures: the hand, the arrow, the help page's frame and the pictures the
    # bundled levels name for their first tutorial step.
    atlas("tex/tex_help", [("help_hand.png", (64, 64)), ("help_arrow.png", (48, 48)),
                           ("help_page_frame.png", (300, 220)), ("help_swap_01.png", (200, 140))],
          (255, 230, 200, 255))

    write("pic/home/back_home.png", png(48, 80, (120, 190, 230, 255)))
    write("pic/home/title.png", png(320, 140, (250, 210, 80, 255)))
    write("pic/home/button_play.png", png(220, 90, (90, 200, 90, 255)))
    write("pic/home/button_round.png", png(64, 64, (230, 230, 230, 255)))
    write("pic/home/loading_frame.png", png(300, 40, (60, 60, 60, 255)))
    write("pic/home/loading_bar.png", png(290, 30, (250, 180, 60, 255)))
    write("pic/home/more_alert.png", png(20, 20, (230, 40, 40, 255)))

    bitmap_font("number/fnt_stage.fnt", 32)
    bitmap_font("csb_ui999/fnt/fnt_coin.fnt", 28)

    for sound in ("music_menu", "sound_button_clicked", "sound_ui_leaf_open",
                  "sound_dialog_out", "sound_gift_boxshow", "sound_award", "sound_spin",
                  # the level scene's banners, fireworks and moves alert
                  "sound_bonus_time", "sound_win_complete", "sound_msg_in", "sound_yanhua_exp",
                  "sound_warn_move", "word/word_shuffling", "word/word_amazing", "word/word_sweet",
                  "word/word_incredible", "word/word_exciting", "sound_target_collect",
                  "sound_target_full", "sound_clear_fruit", "sound_coin_add",
                  # the result panel's music and sounds
                  "music_succ", "music_fail", "sound_coin_add_much", "sound_awardbox_addstar",
                  "sound_succ", "sound_gameover", "sound_msg_out"):
        write("music/%s.mp3" % sound, silent_mp3())

    for i in range(10):
        skeleton("spine/longmap/longmap%d" % i, {"animation": 4.0})
    skeleton("spine/ad/lihe", {"act_open": 0.5, "act_normal": 1.5, "act_close": 0.5})
    faces = ["default"] + ["%s%d" % (tool, c) for tool in ("row", "col", "bomb")
                           for c in range(8)] + ["same", "wheel"]
    skeleton("spine/spine_symbol", {"normal": 1.0}, faces)
    skeleton("spine/jellybear", {"jellybear_shu2": 1.0, "jellybear_heng2": 1.0})
    skeleton("spine/snowman",
             dict([("normal_stage%d" % n, 2.0) for n in range(7)] +
                  [("grew_stage%d" % n, 1.0) for n in range(1, 7)]))
    skeleton("spine/merovale_girl",
             {name: 1.5 for name in ("normal1", "normal2", "kaixin1", "kaixin2", "shengli",
                                     "jinzhang1", "jinzhang2", "shibai1", "shibai2",
                                     "UI_fail", "UI_win")},
             ("default", "skin1", "skin2"))

    map_positions()
    unreached_layouts()


if __name__ == "__main__":
    main()
