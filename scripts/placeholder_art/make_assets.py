# Writes the placeholder art and layouts of the board, the level scene and the thin dialogs into
# the asset folder given as the argument (python3 scripts/placeholder_art/make_assets.py assets).
# The atlases are packed here: add a frame to its list and run it again.
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import png_bytes, jpeg_bytes, hex_rgb
A = sys.argv[1]

def write(path, text):
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(text)

def layout(path, root):
    write(path, json.dumps(root, indent=1) + "\n")

def png(path, w, h, colour):
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'wb') as f:
        f.write(png_bytes(w, h, hex_rgb(colour)))

def jpg(path, w, h, colour):
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'wb') as f:
        f.write(jpeg_bytes(w, h, colour))

def plist_dict(items):
    out = []
    for k, v in items:
        out.append('<key>%s</key>' % k)
        if isinstance(v, bool):
            out.append('<true/>' if v else '<false/>')
        elif isinstance(v, int):
            out.append('<integer>%d</integer>' % v)
        elif isinstance(v, float):
            out.append('<real>%g</real>' % v)
        elif isinstance(v, list):
            out.append('<dict>' + ''.join(plist_dict(v)) + '</dict>')
        else:
            out.append('<string>%s</string>' % v)
    return out

def plist(path, items):
    write(path, '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n' +
          '\n'.join(plist_dict(items)) + '\n</dict>\n</plist>\n')

def atlas(name, frames, colour):
    # frames: list of (name, w, h); packed in rows of 2048 points
    x = y = row_h = 0
    width = 2048
    rects = []
    for (f, w, h) in frames:
        if x + w > width:
            x = 0
            y += row_h
            row_h = 0
        rects.append((f, '%d %d %d %d' % (x, y, w, h)))
        x += w
        row_h = max(row_h, h)
    height = y + row_h
    png(name + '.png', width, height, colour)
    plist(name + '.plist', [('texture', name + '.png'), ('frames', rects)])

# ---- the tile atlas ------------------------------------------------------------------------
T = 128
sym = []
def add(names, w=T, h=T):
    for n in names:
        sym.append((n, w, h))
colours = range(8)
for stem in ['f', 'row', 'col', 'bomb', 'fish', 'timer_bomb', 'egg', 'luck']:
    add(['%s%d.png' % (stem, c) for c in colours])
add(['same.png', 'wheel.png', 'batch_back_128.png'])
add(['stone_color%d_%d.png' % (c, h) for c in colours for h in range(1, 6)])
add(['stone%d.png' % h for h in range(1, 6)] + ['stone1_none.png', 'stone_oil.png'])
add(['hardstone%d.png' % h for h in range(1, 6)])
add(['mushroom%d.png' % h for h in range(1, 3)])
add(['lotus%d.png' % h for h in range(0, 3)])
for stem in ['move_stone', 'move_static_stone', 'hard_move_stone']:
    add(['%s%d.png' % (stem, g) for g in range(1, 6)])
add(['move_stone_bug.png', 'bottle_empty.png'] + ['bottle%d.png' % c for c in range(6)])
add(['jelly%d.png' % n for n in range(1, 6)] + ['jellybear.png'])
add(['oil%d.png' % n for n in range(1, 3)] + ['lock%d.png' % n for n in range(1, 4)])
add(['moveoil%d.png' % n for n in range(1, 3)])
add(['wind_broken.png', 'wind.png', 'change.png'])
add(['symbol_line%d.png' % i for i in range(4)])
add(['symbol_charge_frame%d.png' % c for c in colours] + ['symbol_charge_progress_circle.png'])
add(['charge_tool_%d.png' % t for t in range(8)], 80, 80)
add(['add5seconds.png', 'add5moves.png'], 48, 48)
add(['num%d.png' % n for n in range(31)], 40, 40)
add(['coin1.png', 'coin2.png'], 48, 48)
add(['target_collect%d.png' % k for k in range(1, 10)], 64, 64)
atlas('tex/symbol_tex', sym, '#7a5c3e')

# ---- the effect atlas: the board's effects and the pictures of the cell movies --------------
eff = []
def addE(names, w=T, h=T):
    for n in names:
        eff.append((n, w, h))
addE(['effect_white_128.png', 'effect_glow.png', 'effect_star.png'])
addE(['effect_coin_%d.png' % i for i in range(10)], 64, 64)
addE(['chocolate1.png', 'chocolate2.png', 'bug.png', 'bomb_fuse.png', 'fruit12.png', 'fruit13.png'])
addE(['cake_a%d.png' % j for j in range(1, 4)] + ['cake_b%d.png' % j for j in range(1, 7)], 64, 64)
addE(['factory%d.png' % n for n in range(1, 4)])
addE(['firefly.png'], 24, 24)
addE(['firefly_bottle.png', 'covering_frame.png'])
addE(['covering_tick.png'], 48, 48)
addE(['bigstone%d.png' % t for t in range(1, 9)], 256, 256)
addE(['bigstone_piece.png'], 32, 32)
# The clear effects: the colour explosions, the light of a swept cell.
addE(['movie_f%d_0000%d.png' % (c, k) for c in colours for k in range(8)], 64, 64)
addE(['effect_map_cell_light.png'])
atlas('tex/effect_tex', eff, '#40406a')

# ---- the background map: cell tiles, the outline's pieces, walls, exits, cannons, roads -----
mp = [('map_cell_%d.png' % n, T, T) for n in (1, 2)]
for stem in ('map_bar_outer_', 'map_bar_line_', 'map_bar_inner_'):
    mp += [('%s%d.png' % (stem, n), 32, 32) for n in range(4)]
mp += [('map_bar_d0.png', 16, T), ('map_bar_d1.png', T, 16), ('map_exit.png', 96, 32),
       ('map_canon.png', T, T), ('map_road_bar.png', T, T), ('map_road_angle.png', T, T),
       ('map_fruit12.png', 48, 48), ('map_bomb.png', 48, 48), ('map_move_stone.png', 48, 48)]
atlas('tex/map_tex', mp, '#2c4a5e')

png('tex/particle_tex.png', 256, 256, '#ffffff')
png('pic/pic_128.png', 128, 128, '#20202a')
png('pic/white_rect_light.png', 128, 128, '#ffffe0')
png('pic/steak.png', 32, 32, '#ffff80')
png('pic/button_normal.png', 200, 64, '#3a8a40')
png('pic/button_close.png', 64, 64, '#a03030')
jpg('background/back_game0.jpg', 480, 800, 70)

write('csb_ui999/fnt/fnt_number.fnt',
      'info face="tilo_number" size=32\ncommon lineHeight=36 base=30 scaleW=256 scaleH=64 pages=1\n'
      'page id=0 file="fnt_number.png"\nchars count=0\n')
png('csb_ui999/fnt/fnt_number.png', 256, 64, '#ffffff')
FONT = 'csb_ui999/fnt/fnt_number.fnt'

# ---- particles -----------------------------------------------------------------------------
plist('particle/play_effect_particle_daoju_star.plist',
      [('total', 30), ('duration', -1), ('life', 1.0), ('life_variance', 0.3), ('speed', 30.0),
       ('speed_variance', 10.0), ('angle', 90.0), ('angle_variance', 180.0), ('start_size', 12.0),
       ('end_size', 2.0), ('start_color', '1 1 0.6 1'), ('end_color', '1 1 1 0'),
       ('texture', 'tex/particle_tex.png'), ('additive', True)])
plist('particle/particle_coin_collect_fly.plist',
      [('total', 40), ('duration', -1), ('life', 0.4), ('life_variance', 0.1), ('speed', 20.0),
       ('angle', 270.0), ('angle_variance', 60.0), ('start_size', 10.0), ('end_size', 0.0),
       ('start_color', '1 0.9 0.3 1'), ('end_color', '1 0.9 0.3 0'),
       ('texture', 'tex/particle_tex.png'), ('additive', True)])

def burst(path, total):
    plist(path, [('total', total), ('duration', 0.2), ('life', 0.6), ('life_variance', 0.2),
                 ('speed', 120.0), ('speed_variance', 40.0), ('angle', 90.0),
                 ('angle_variance', 180.0), ('gravity_y', -300.0), ('start_size', 24.0),
                 ('end_size', 8.0), ('start_color', '1 1 1 1'), ('end_color', '1 1 1 0'),
                 ('texture', 'tex/particle_tex.png')])
burst('particle_clear/particle_zhangaiwu_01.plist', 24)
burst('particle_clear/particle_zhangaiwu_02.plist', 12)
plist('particle/particle_juneng_adding.plist',
      [('total', 30), ('duration', -1), ('life', 0.5), ('life_variance', 0.1), ('speed', 15.0),
       ('angle', 90.0), ('angle_variance', 180.0), ('start_size', 14.0), ('end_size', 2.0),
       ('start_color', '0.5 0.9 1 1'), ('end_color', '0.5 0.9 1 0'),
       ('texture', 'tex/particle_tex.png'), ('additive', True)])

# ---- skeletons -----------------------------------------------------------------------------
# The tile and character skeletons are written with the front end's placeholders
# (scripts/placeholder_assets.py), which own everything under spine/.

# ---- the top-panel layout with the board area --------------------------------------------
layout('csb_ui999/panel_up.csb', {
    'name': 'panel_up', 'size': [480, 800], 'frames': 100,
    'children': [
        {'kind': 'Panel', 'name': 'panel_down', 'size': [480, 160], 'background': 'solid',
         'background_color': [30, 60, 40], 'background_opacity': 160,
         'children': [{'name': 'node_panel_down', 'pos': [240, 80]}]},
        {'kind': 'Panel', 'name': 'panel_game', 'pos': [15, 175], 'size': [450, 450],
         'background': 'solid', 'background_color': [20, 20, 30], 'background_opacity': 120},
        {'kind': 'Panel', 'name': 'panel_up', 'pos': [0, 640], 'size': [480, 160],
         'background': 'solid', 'background_color': [60, 40, 80], 'background_opacity': 160},
        {'name': 'node_game_top'},
        {'kind': 'Button', 'name': 'button_tap_continue', 'pos': [240, 400],
         'normal': {'image': 'pic/button_normal.png'}, 'title': 'Tap to continue',
         'font': 'Arial', 'font_size': 22},
    ],
    'timeline': {'panel_up': [{'frame': 0, 'pos': [0, 800]}, {'frame': 20, 'pos': [0, 640]},
                              {'frame': 100, 'pos': [0, 640]}]},
})

# ---- cell movies ----------------------------------------------------------------------------
def sprite(name, frame, pos=(0, 0), **kw):
    n = {'kind': 'Sprite', 'name': name, 'frame': frame, 'pos': list(pos)}
    n.update(kw)
    return n

layout('csb_ui999/symbol/node_timerbomb_pos.csb',
       {'name': 'node_timerbomb_pos', 'size': [128, 128], 'children': [{'name': 'sp_pos', 'pos': [86, 40]}]})
layout('csb_effect1/effect_same_daiji.csb', {
    'name': 'effect_same_daiji', 'frames': 60,
    'children': [sprite('sp_glow', 'effect_glow.png', additive=True, opacity=200)],
    'timeline': {'sp_glow': [{'frame': 0, 'rot': 0}, {'frame': 60, 'rot': 360}]}})
for n in (1, 2):
    layout('csb_symbol_spine1/factory/symbol_chocolate%d.csb' % n, {
        'name': 'symbol_chocolate%d' % n, 'frames': 20,
        'children': [sprite('sp_chocolate', 'chocolate%d.png' % n)],
        'timeline': {'sp_chocolate': [{'frame': 0, 'scale': 0.8}, {'frame': 20, 'scale': 1}]}})
layout('csb_symbol_spine1/factory/QW_mmc.csb', {
    'name': 'QW_mmc', 'frames': 40, 'children': [sprite('sp_bug', 'bug.png')],
    'timeline': {'sp_bug': [{'frame': 0, 'rot': -6}, {'frame': 20, 'rot': 6}, {'frame': 40, 'rot': -6}]}})
layout('csb_ui999/symbol/node_symbol_bomb_daiji.csb', {
    'name': 'node_symbol_bomb_daiji', 'frames': 30, 'children': [sprite('sp_fuse', 'bomb_fuse.png')],
    'timeline': {'sp_fuse': [{'frame': 0, 'opacity': 255}, {'frame': 15, 'opacity': 120}, {'frame': 30, 'opacity': 255}]}})
for n in (12, 13):
    layout('csb_symbol_spine1/factory/QW_f%d.csb' % n, {
        'name': 'QW_f%d' % n, 'frames': 60, 'children': [sprite('sp_fruit', 'fruit%d.png' % n)],
        'timeline': {'sp_fruit': [{'frame': 0, 'pos': [0, 0]}, {'frame': 30, 'pos': [0, 6]}, {'frame': 60, 'pos': [0, 0]}]}})
quarters = [(-64, -64), (-64, 64), (64, 64), (64, -64)]
for kind, layers in (('a', 3), ('b', 6)):
    layout('csb_ui999/symbol/cakebomb/node_symbol_cakebomb_%s.csb' % kind, {
        'name': 'node_symbol_cakebomb_%s' % kind, 'frames': 60,
        'children': [{'name': 'node_angle%d' % i, 'pos': list(quarters[i]),
                      'children': [sprite('sp_layer%d' % j, 'cake_%s%d.png' % (kind, j)) for j in range(1, layers + 1)]}
                     for i in range(4)],
        'timeline': {'node_angle0': [{'frame': 0, 'scale': 1}, {'frame': 30, 'scale': 1.03}, {'frame': 60, 'scale': 1}]}})
tints = [[230, 60, 60], [60, 160, 230], [80, 200, 80], [240, 200, 40], [170, 80, 220], [240, 140, 40], [240, 240, 240], [60, 60, 60]]
for c in colours:
    for n in (1, 2, 3):
        layout('csb_symbol_spine1/factory/QW_Guo_%d_%d.csb' % (c, n), {
            'name': 'QW_Guo_%d_%d' % (c, n), 'frames': 60,
            'children': [sprite('sp_pot', 'factory%d.png' % n, color=tints[c])],
            'timeline': {'sp_pot': [{'frame': 0, 'rot': 0}, {'frame': 30, 'rot': 3}, {'frame': 60, 'rot': 0}]}})
layout('csb_ui999/symbol/node_charge_frame_screen.csb', {
    'name': 'node_charge_frame_screen', 'frames': 60,
    'children': [{'name': 'node_bar'}, {'name': 'node_frame'}, {'name': 'node_tool'}],
    'timeline': {'node_tool': [{'frame': 0, 'scale': 1}, {'frame': 30, 'scale': 1.05}, {'frame': 60, 'scale': 1}]}})
spots = [(-30, 30), (0, 36), (30, 30), (-36, 0), (0, 0), (36, 0), (-30, -30), (0, -36), (30, -30)]
layout('csb_ui999/symbol/node_symbol_firfly.csb', {
    'name': 'node_symbol_firfly', 'frames': 60,
    'children': [{'name': 'node_bottle', 'children': [sprite('sp_bottle', 'firefly_bottle.png')]}] +
                [sprite('sp_firfly%d' % (i + 1), 'firefly.png', spots[i]) for i in range(9)],
    'timeline': {'sp_firfly1': [{'frame': 0, 'opacity': 255}, {'frame': 30, 'opacity': 140}, {'frame': 60, 'opacity': 255}]}})
layout('csb_ui999/symbol/node_symbol_firfly_bottle.csb', {
    'name': 'node_bottle', 'frames': 20,
    'timeline': {'node_bottle': [{'frame': 0, 'scale': 1.1}, {'frame': 20, 'scale': 1}]}})
layout('csb_ui999/symbol/node_symbol_covering.csb', {
    'name': 'node_symbol_covering',
    'children': [
        sprite('sp_convering_frame', 'covering_frame.png', anchor=[0, 0]),
        {'name': 'node_covering_collect_target', 'children': [
            {'name': 'node_symbol', 'children': [sprite('sp_target_single_demo', 'f0.png')]},
            {'kind': 'BitmapText', 'name': 'label_real', 'pos': [0, -40], 'text': '0', 'font': FONT},
            sprite('sp_right', 'covering_tick.png', (0, -40))]}]})
for t in range(1, 9):
    side = 256 if t <= 4 else 384
    pieces = [sprite('sp_collect%d' % i, 'bigstone_piece.png',
                     (side * (0.2 + 0.2 * (i % 4)), side * (0.2 + 0.2 * (i // 4)))) for i in range(16)]
    layout('csb_ui999/symbol/bigstone/node_symbol_bigstone_type%d.csb' % t, {
        'name': 'node_symbol_bigstone_type%d' % t, 'size': [side, side],
        'children': [sprite('sp_stone', 'bigstone%d.png' % t, (side / 2, side / 2), size=[side, side])] + pieces})
layout('csb_effect1/effect_hecheng.csb', {
    'name': 'effect_hecheng', 'frames': 30, 'children': [sprite('sp_star', 'effect_star.png', additive=True)],
    'timeline': {'sp_star': [{'frame': 0, 'scale': 0.2, 'opacity': 255}, {'frame': 30, 'scale': 1.5, 'opacity': 0}]}})

# ---- obstacle and clear-effect movies -------------------------------------------------------
for name in ('effect_door', 'effect_door_behind'):
    layout('csb_effect1/%s.csb' % name, {
        'name': name, 'frames': 40, 'children': [sprite('sp_door', 'effect_glow.png', opacity=160)],
        'timeline': {'sp_door': [{'frame': 0, 'scale': 0.9}, {'frame': 20, 'scale': 1}, {'frame': 40, 'scale': 0.9}]}})
layout('csb_effect1/effect_same_exp.csb', {
    'name': 'effect_same_exp', 'frames': 30, 'children': [sprite('sp_exp', 'effect_glow.png', additive=True)],
    'timeline': {'sp_exp': [{'frame': 0, 'scale': 0.3, 'opacity': 255}, {'frame': 30, 'scale': 2, 'opacity': 0}]}})
for name in ('effect_juneng_full', 'effect_juneng_adding', 'effect_juneng_fly'):
    layout('csb_effect1/%s.csb' % name, {
        'name': name, 'frames': 30, 'children': [sprite('sp_glow', 'effect_star.png', additive=True)],
        'timeline': {'sp_glow': [{'frame': 0, 'scale': 0.5, 'opacity': 255}, {'frame': 30, 'scale': 1.2, 'opacity': 60}]}})
layout('csb_ui999/symbol/node_symbol_firfly_box_throw.csb', {
    'name': 'node_symbol_firfly_box_throw', 'frames': 30,
    'children': [sprite('sp_bottle', 'firefly_bottle.png')],
    'timeline': {'sp_bottle': [{'frame': 0, 'pos': [0, 0], 'opacity': 255}, {'frame': 30, 'pos': [60, 120], 'opacity': 0}]}})

# ---- dialogs of the shop, the rewards and the events --------------------------------------
def button(name, pos, title):
    return {'kind': 'Button', 'name': name, 'pos': list(pos), 'normal': {'image': 'pic/button_normal.png'},
            'title': title, 'font': 'Arial', 'font_size': 22}

def close_button(name='button_close'):
    return {'kind': 'Button', 'name': name, 'pos': [400, 520], 'normal': {'image': 'pic/button_close.png'}}

def dialog(path, title, children, frames, open_end, close_start, size=(440, 560)):
    w, h = size
    layout(path, {
        'name': os.path.splitext(os.path.basename(path))[0], 'size': [w, h], 'frames': frames,
        'children': [
            {'kind': 'Panel', 'name': 'sprite_dialog_back', 'pos': [(w - 480) / 2, (h - 800) / 2], 'size': [480, 800],
             'background': 'solid', 'background_color': [0, 0, 0], 'background_opacity': 150, 'modal': True},
            {'name': 'node_dialog', 'pos': [w / 2, h / 2], 'children': [
                {'kind': 'Panel', 'name': 'panel_dialog', 'anchor': [0.5, 0.5], 'size': [w, h], 'background': 'solid',
                 'background_color': [60, 40, 90]},
                {'kind': 'Text', 'name': 'text_title', 'pos': [0, h / 2 - 50], 'text': title, 'font': 'Arial',
                 'font_size': 30}]},
        ] + children,
        'timeline': {'node_dialog': [{'frame': 0, 'scale': 0.3, 'opacity': 0}, {'frame': min(open_end, 20), 'scale': 1, 'opacity': 255},
                                     {'frame': close_start, 'scale': 1, 'opacity': 255}, {'frame': frames, 'scale': 0.3, 'opacity': 0}]}})

dialog('csb_ui999/dialog_buy_coins.csb', 'Coin shop', [close_button()], 150, 120, 130, (480, 800))
for n in (1, 2, 3):
    dialog('csb_ui999/dialog_buy_discount_%d.csb' % n, 'Special offer',
           [close_button(), button('button_buy_discount', (220, 120), 'Buy')], 120, 80, 100)
dialog('csb_ui999/dialog_buy_life.csb', 'Lives', [close_button()], 90, 60, 70)
dialog('csb_ui999/dialog_buy_magic.csb', 'Booster', [close_button(), button('button_buy', (220, 120), 'Buy')], 90, 60, 70)
slots = []
for i in range(10):
    slots.append({'name': 'node_gift%d' % i, 'pos': [60 + 80 * (i % 5), 300 - 120 * (i // 5)], 'children': [
        {'name': 'node_icon', 'children': [{'name': 'icon_' + item} for item in
                                           ['coin_big', 'coin_little', 'coin_normal', 'hammer', 'bomb', 'same',
                                            'beforelineline', 'beforesame', 'beforebombbomb', 'life_unlimited', 'life_one']]},
        {'kind': 'BitmapText', 'name': 'label_count', 'pos': [0, -40], 'text': 'X0', 'font': FONT},
        {'kind': 'BitmapText', 'name': 'label_count_left', 'pos': [0, -70], 'text': '', 'font': FONT}]})
dialog('csb_ui999/dialog_award_show.csb', 'Gifts',
       [{'name': 'sp_sunlight_back', 'pos': [220, 280]}, {'name': 'node_gifts', 'children': slots}, close_button()],
       120, 105, 110)
dialog('csb_ui_awardbox/dialog_box.csb', 'Reward', [button('button_for_touch', (220, 200), 'Open')], 90, 60, 70)
dialog('csb_ui_awardbox/dialog_box_for_more_reward.csb', 'One more reward',
       [close_button(), button('button_watch_video', (220, 120), 'Watch')], 90, 60, 70)
dialog('csb_ui999/dialog_rate.csb', 'Do you like the game?',
       [close_button(), button('button_like_it', (220, 120), 'Rate')], 90, 60, 70)
dialog('csb_ui999/sevenday/dialog_sevenday.csb', 'Daily gift', [close_button()], 90, 60, 70)
dialog('csb_ui_building/snowman/dialog_start_snowman.csb', 'Build the snowman',
       [button('button_continue', (220, 120), 'Go'), {'name': 'node_message', 'children': [{'name': 'sp_message_en'}]}],
       80, 40, 50)
dialog('csb_ui_ranking/line/dialog_rank_start.csb', 'Competition', [button('button_continue', (220, 120), 'Join')], 80, 40, 50)
dialog('csb_ui_ranking/line/dialog_rank_result.csb', 'Ranking',
       [close_button(), button('button_collect', (220, 120), 'Collect')], 80, 60, 70)
dialog('csb_ui_photo/dialog_photocollect.csb', 'Photo album', [close_button()], 90, 60, 70)

# The building task's progress panel and its bar.
layout('csb_ui_building/snowman/panel_snowman_ui.csb', {
    'name': 'panel_snowman_ui', 'size': [480, 800], 'frames': 50,
    'children': [{'name': 'node_panel', 'pos': [240, 620], 'children': [
        {'name': 'node_building'}, {'name': 'node_progress', 'pos': [-120, -60]}, {'name': 'node_grew_effect'},
        {'kind': 'BitmapText', 'name': 'label_time_left', 'pos': [0, 80], 'text': '', 'font': FONT}] +
        [dict(button('button_box%d' % i, (-100 + 100 * i, -110), ''),
              children=[sprite('sp_gift_msg', 'effect_star.png', (0, 60))]) for i in range(3)]}],
    'timeline': {'node_panel': [{'frame': 0, 'scale': 0}, {'frame': 20, 'scale': 1}, {'frame': 30, 'scale': 1},
                                {'frame': 50, 'scale': 0}]}})
layout('csb_ui_building/snowman/node_loading_bar.csb', {
    'name': 'node_loading_bar', 'frames': 252,
    'children': [sprite('sp_bar_fill', 'effect_white_128.png', anchor=[0, 0.5], scale=[0, 0.2])],
    'timeline': {'sp_bar_fill': [{'frame': 0, 'scale': [0, 0.2]}, {'frame': 252, 'scale': [1.9, 0.2]}]}})
