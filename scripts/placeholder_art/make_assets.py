# Writes the placeholder art and layouts of the board, the level scene and the thin dialogs into
# the asset folder given as the argument (python3 scripts/placeholder_art/make_assets.py assets).
# The atlases are packed here: add a frame to its list and run it again.
import json, math, os, sys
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
add(['fish%d_1.png' % c for c in colours])  # the second frame of a swimming fish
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
add(['symbol_charge_frame%d.png' % c for c in colours] + ['symbol_charge_progress_circle.png',
                                                            'symbol_charge_progress_down.png'])
add(['charge_tool_%d.png' % t for t in range(8)], 80, 80)
add(['add5seconds.png', 'add5moves.png'], 48, 48)
add(['num%d.png' % n for n in range(31)], 40, 40)
add(['coin1.png', 'coin2.png'], 48, 48)
add(['target_collect%d.png' % k for k in range(1, 10)], 64, 64)
atlas('tex/symbol_tex', sym, '#7a5c3e')

# ---- the targets' icons: the targets row and the flights to it ------------------------------
tgt = []
for n in ['target_score', 'target_bear', 'target_bottle', 'target_line', 'target_line_line',
          'target_bomb', 'target_bomb_bomb', 'target_bomb_line', 'target_same', 'target_same_bomb',
          'target_same_line', 'target_same_same', 'target_firefly', 'target_hard_move_stone',
          'target_move_static_stone', 'target_stone1', 'target_stone_10', 'target_stone_20',
          'footcloth', 'jellybear_frame'] + ['target_firefly_%d' % i for i in range(3)] + \
         ['target_bigstone_type%d' % t for t in range(1, 9)] + \
         ['f12', 'f13']:  # the factories' target icons, drawn as they are on the target panel
    tgt.append((n + '.png', 128, 128))
atlas('tex/target_tex', tgt, '#c08040')

# ---- the effect atlas: the board's effects and the pictures of the cell movies --------------
eff = []
def addE(names, w=T, h=T):
    for n in names:
        eff.append((n, w, h))
addE(['effect_white_128.png', 'effect_glow.png', 'effect_star.png'])
addE(['effect_white_128_head.png', 'effect_bomb_timer_exp.png'])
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

# The particle atlas "tex/particle_tex" and the level background come with the front end's
# placeholders (scripts/placeholder_assets.py), which run after this script.
png('pic/pic_128.png', 128, 128, '#20202a')
png('pic/white_rect_light.png', 128, 128, '#ffffe0')
png('pic/steak.png', 32, 32, '#ffff80')
png('pic/button_normal.png', 200, 64, '#3a8a40')
png('pic/button_close.png', 64, 64, '#a03030')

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
# Tool blasts: the sparks after a line, the gathering before a pie-group blast.
plist('particle_clear/particle_hengshuxiao_bomb.plist',
      [('total', 30), ('duration', 0.3), ('life', 0.5), ('life_variance', 0.2), ('speed', 120.0),
       ('angle', 0.0), ('angle_variance', 10.0), ('start_size', 10.0), ('end_size', 0.0),
       ('start_color', '1 1 1 1'), ('end_color', '1 1 1 0'),
       ('texture', 'tex/particle_tex.png'), ('additive', True)])
for n in (1, 2):
    plist('particle/particle_power_collect%d.plist' % n,
          [('total', 40), ('duration', 1.5), ('life', 0.6), ('life_variance', 0.2),
           ('speed', -60.0 * n), ('angle', 90.0), ('angle_variance', 180.0), ('start_size', 14.0),
           ('end_size', 2.0), ('start_color', '1 0.9 0.5 1'), ('end_color', '1 1 1 0'),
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

def sprite_node(name, pos):
    return {'kind': 'Sprite', 'name': name, 'image': 'pic/star_marker.png', 'pos': pos}

def target_rows():
    # Four rows for one, two, three and four-or-more targets; the last row has five slots.
    rows = []
    for n, row in enumerate(['node_one_targets', 'node_two_targets', 'node_three_targets',
                             'node_four_targets'], start=1):
        count = 5 if n == 4 else n
        slots = [{'name': 'sp_target_single_%d' % k, 'pos': [-60 * (count - 1) / 2 + 60 * k, 0],
                  'children': [
                      {'name': 'node_symbol', 'children': [
                          {'name': 'sp_target_single_demo'}]},
                      {'kind': 'BitmapText', 'name': 'label_real', 'pos': [0, -30], 'text': '0',
                       'font': FONT},
                      {'kind': 'Sprite', 'name': 'sp_right', 'image': 'pic/check_mark.png',
                       'pos': [0, -30]}]}
                 for k in range(count)]
        rows.append({'name': row, 'children': slots})
    return rows

png('pic/check_mark.png', 24, 24, '#40c040')
png('pic/score_bar.png', 300, 16, '#f0c040')
png('pic/star_marker.png', 24, 24, '#ffe060')

# ---- the bottom panel: booster buttons, the charge ring, free coins and the gift box --------
def booster_button(name, x):
    return {'name': 'node_magic_' + name, 'pos': [x, 10], 'children': [
        {'name': 'node_magic_normal', 'children': [
            {'kind': 'Sprite', 'name': 'magic_gaming_' + b, 'size': [70, 70]}
            for b in ('hammer', 'bomb', 'same')]},
        {'name': 'node_magic_selected', 'children': [
            {'kind': 'Sprite', 'name': 'sp_selected', 'size': [80, 80]}]},
        {'kind': 'Sprite', 'name': 'sp_magic_add', 'pos': [28, -28], 'size': [24, 24]},
        {'kind': 'Sprite', 'name': 'sp_magic_count_frame', 'pos': [28, -28], 'size': [24, 24]},
        {'kind': 'Sprite', 'name': 'sp_lock', 'size': [40, 40]},
        {'kind': 'Sprite', 'name': 'sp_free', 'pos': [-28, 28], 'size': [24, 24]},
        {'kind': 'Sprite', 'name': 'sp_paopao', 'size': [80, 80]},
        {'kind': 'Button', 'name': 'button_magic_for_touch',
         'normal': {'image': 'pic/button_normal.png'}, 'size': [76, 76]}]}

def panel_down_nodes():
    return [booster_button('hammer', -180), booster_button('bomb', -95),
            booster_button('same', -10),
            {'name': 'node_charge_down', 'pos': [90, 10], 'children': [
                {'name': 'node_bar'}, {'name': 'node_tool'}, {'name': 'node_effect'},
                {'name': 'node_fire_progress', 'children': [
                    {'kind': 'Sprite', 'name': 'sp_fire', 'pos': [0, 40], 'size': [16, 16]}]}]},
            {'kind': 'Button', 'name': 'button_freecoins', 'pos': [185, 35], 'size': [90, 50],
             'normal': {'image': 'pic/button_normal.png'}, 'title': 'Free coins',
             'font': 'Arial', 'font_size': 14},
            {'kind': 'Button', 'name': 'button_video_box_gaming', 'pos': [185, -35],
             'size': [90, 50], 'normal': {'image': 'pic/button_normal.png'}, 'title': 'Gift',
             'font': 'Arial', 'font_size': 14,
             'children': [{'name': 'node_spine_parent'}]},
            {'name': 'node_panel_down_gift_pos_effect', 'pos': [185, -35]}]

# ---- the top-panel layout with the board area --------------------------------------------
layout('csb_ui999/panel_up.csb', {
    'name': 'panel_up', 'size': [480, 800], 'frames': 100,
    'children': [
        {'kind': 'Panel', 'name': 'panel_down', 'size': [480, 160], 'background': 'solid',
         'background_color': [30, 60, 40], 'background_opacity': 160,
         'children': [{'name': 'node_panel_down', 'pos': [240, 80],
                       'children': panel_down_nodes()}]},
        {'kind': 'Panel', 'name': 'panel_game', 'pos': [15, 175], 'size': [450, 450],
         'background': 'solid', 'background_color': [20, 20, 30], 'background_opacity': 120},
        {'kind': 'Panel', 'name': 'panel_up', 'pos': [0, 640], 'size': [480, 160],
         'background': 'solid', 'background_color': [60, 40, 80], 'background_opacity': 160,
         'children': [
             {'kind': 'BitmapText', 'name': 'label_level', 'pos': [60, 130], 'text': '1',
              'font': FONT},
             {'kind': 'BitmapText', 'name': 'label_score', 'pos': [240, 20], 'text': '0',
              'font': FONT},
             {'kind': 'LoadingBar', 'name': 'progress_score', 'pos': [240, 45],
              'size': [300, 16], 'image': 'pic/score_bar.png', 'percent': 0,
              'children': [sprite_node('sp_star1', [100, 8]), sprite_node('sp_star2', [200, 8]),
                           sprite_node('sp_star3', [270, 8])]},
             {'name': 'sp_move_title', 'pos': [60, 100]},
             {'name': 'sp_time_title', 'pos': [60, 100]},
             {'kind': 'BitmapText', 'name': 'label_moves', 'pos': [60, 70], 'text': '0',
              'font': FONT},
             {'kind': 'BitmapText', 'name': 'label_time', 'pos': [60, 70], 'text': '0:00',
              'font': FONT},
             {'name': 'node_moves_left_added', 'pos': [100, 70], 'children': [
                 {'kind': 'BitmapText', 'name': 'label_moves_left_added', 'text': '0',
                  'font': FONT}]},
             {'name': 'node_target', 'pos': [300, 110], 'children': target_rows()},
             {'name': 'node_progress', 'pos': [160, 110],
              'children': [{'name': 'node_pos_effect_bottle'}]},
             {'name': 'node_girl', 'pos': [60, 20]},
             {'kind': 'Button', 'name': 'button_pause', 'pos': [440, 130],
              'normal': {'image': 'pic/button_close.png'}},
             {'name': 'node_coin', 'pos': [360, 110], 'children': [
                 {'name': 'node_pos_coin_in'},
                 {'kind': 'BitmapText', 'name': 'label_coin_award', 'pos': [40, 0], 'text': '0',
                  'font': FONT}]},
         ]},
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
# ---- tool movies: lines, bombs, colour-bomb beams and hits, the colour-bomb pair -----------
def flash(path, frame, frames=30, grow=1.5, **kw):
    name = os.path.splitext(os.path.basename(path))[0]
    layout(path, {
        'name': name, 'frames': frames, 'children': [sprite('sp_flash', frame, additive=True, **kw)],
        'timeline': {'sp_flash': [{'frame': 0, 'scale': 0.4, 'opacity': 255},
                                  {'frame': frames, 'scale': grow, 'opacity': 0}]}})
for c in colours:
    layout('csb_effect1/effect_line_0%d.csb' % c, {
        'name': 'effect_line_0%d' % c, 'frames': 24,
        'children': [sprite('sp_line', 'effect_white_128.png', additive=True, color=tints[c],
                            scale=[0.2, 0.3])],
        'timeline': {'sp_line': [{'frame': 0, 'scale': [0.2, 0.3]}, {'frame': 24, 'scale': [12, 0.3], 'opacity': 0}]}})
flash('csb_effect1/effect_bomb.csb', 'effect_glow.png', 30, 3)
flash('csb_effect1/effect_fish_bomb.csb', 'effect_glow.png', 24, 2)
flash('csb_effect1/effect_bomb_big.csb', 'effect_glow.png', 40, 8)
flash('csb_effect1/effect_juneng_end.csb', 'effect_star.png', 30, 1.5)
flash('csb_effect1/effect_same_exp_end.csb', 'effect_star.png', 24, 1.2)
layout('csb_effect1/effect_same_fly.csb', {
    'name': 'effect_same_fly', 'frames': 20, 'children': [sprite('sp_head', 'effect_glow.png', additive=True)],
    'timeline': {'sp_head': [{'frame': 0, 'opacity': 255}, {'frame': 10, 'opacity': 160}, {'frame': 20, 'opacity': 255}]}})
for way, size in (('row', [3, 1]), ('col', [1, 3])):
    layout('csb_effect1/effect_samesame_exp_%s.csb' % way, {
        'name': 'effect_samesame_exp_%s' % way, 'frames': 120,
        'children': [sprite('sp_glow', 'effect_glow.png', additive=True, scale=size)],
        'timeline': {'sp_glow': [{'frame': 0, 'rot': 0, 'opacity': 255}, {'frame': 120, 'rot': 720, 'opacity': 0}]}})

# ---- the board's sounds: flat silence -----------------------------------------------------------
def silent_mp3(path, frames=3):
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    header = b"\xff\xfb\x90\x64"
    with open(full, 'wb') as f:
        f.write((header + b"\x00" * (417 - len(header))) * frames)
for sound in ['sound_switch', 'sound_no_swap', 'sound_clear_box', 'sound_clear_bear', 'sound_create',
              'sound_starshow', 'sound_power_collect', 'sound_pop_star', 'sound_time_out',
              'sound_warning', 'sound_tool_line', 'sound_tool_bomb', 'sound_tool_bomb_line',
              'sound_tool_fish', 'sound_tool_same', 'sound_tool_samesame', 'sound_land',
              'sound_clear_stone', 'sound_clear_move_stone',
              'sound_road', 'sound_create_factory', 'sound_clear_luck',
              'sound_firefly', 'sound_clear_chocolate', 'sound_create_chocolate',
              'sound_clear_lock', 'sound_clear_oil', 'sound_clear_stone_oil', 'sound_coin',
              'sound_competiton_row_move',
              'sound_time_over'] + \
             ['sound_combo%d' % n for n in range(1, 6)]:
    silent_mp3('music/%s.mp3' % sound)
silent_mp3('music/word/word_cool.mp3')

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

def image(name, path, pos=(0, 0), **kw):
    n = {'kind': 'Sprite', 'name': name, 'image': path, 'pos': list(pos)}
    n.update(kw)
    return n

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

# The coin shop, the lives and booster shops, the gift display, the award box and the
# tool-creation movie have layouts written by hand (assets/csb_ui999/, assets/csb_ui_awardbox/,
# assets/csb_effect1/effect_hecheng.csb): this script leaves them alone.
# The reward dialogs: the extra award for a video, the rating request, the prize wheel and the
# seven-day gift with its box effects.
dialog('csb_ui_awardbox/dialog_box_for_more_reward.csb', 'One more reward',
       [close_button(), button('button_watch_video', (220, 120), 'Watch'),
        {'name': 'node_box_all', 'pos': [220, 300], 'children': [
            {'kind': 'Sprite', 'name': 'sp_box', 'size': [160, 140]}]}], 60, 25, 40)
dialog('csb_ui999/dialog_rate.csb', 'Do you like the game?',
       [close_button(), button('button_like_it', (220, 120), 'Rate')], 120, 80, 100)
wheel_awards = ['coin_big,800', 'hammer,1', 'coin_normal,200', 'beforesame,1', 'coin_little,100',
                'beforebombbomb,1', 'beforelineline,1', 'life_unlimited,1']
def on_wheel(i, radius):
    # Segment i sits 45 x i degrees clockwise from the pointer (straight up) at rotation 0.
    a = math.radians(45 * i)
    return [round(radius * math.sin(a), 1), round(radius * math.cos(a), 1)]
dialog('csb_ui999/dialog_spin.csb', 'Prize wheel',
       [close_button(),
        {'name': 'node_wheel', 'pos': [220, 300], 'children': [
            {'kind': 'Sprite', 'name': 'sp_pie', 'size': [320, 320], 'children': [
                {'kind': 'Text', 'name': 'text_segment_%d' % i, 'pos': on_wheel(i, 110),
                 'rot': 45 * i, 'text': wheel_awards[i], 'font': 'Arial', 'font_size': 14}
                for i in range(8)]},
            {'kind': 'Sprite', 'name': 'sp_pointer', 'pos': [0, 175], 'size': [30, 40]},
            {'kind': 'Sprite', 'name': 'temp_tiger_aim_play', 'pos': [0, 0], 'size': [60, 60]}]},
        button('button_free', (220, 90), 'Free spin'), button('button_coin', (220, 90), '300 coins')],
       100, 80, 90)
boxes = []
for i in range(1, 8):
    boxes.append({'name': 'node_box%d' % i, 'pos': [60 + 100 * ((i - 1) % 4), 380 - 130 * ((i - 1) // 4)],
                  'children': [{'kind': 'Sprite', 'name': 'sp_box', 'size': [80, 80]},
                               {'name': 'node_light_1'}, {'name': 'node_light_2'},
                               {'kind': 'Sprite', 'name': 'sp_lock', 'pos': [0, -20], 'size': [30, 30]},
                               {'kind': 'Sprite', 'name': 'sp_checked', 'pos': [20, 20], 'size': [30, 30]},
                               {'name': 'node_effect'},
                               {'kind': 'Text', 'name': 'text_day', 'pos': [0, -50], 'text': 'Day %d' % i,
                                'font': 'Arial', 'font_size': 16}]})
dialog('csb_ui999/sevenday/dialog_sevenday.csb', 'Daily gift',
       boxes + [{'name': 'node_button_one_pos', 'children': [button('button_getit_one', (220, 80), 'Take')]},
                {'name': 'node_button_two_pos', 'children': [button('button_getit_two', (120, 80), 'Take'),
                                                             button('button_double', (320, 80), 'Double')]}],
       140, 120, 125)
for i in range(1, 8):
    layout('csb_ui999/sevenday/node_effect_sevenday_box_%d.csb' % i, {
        'name': 'node_effect_sevenday_box_%d' % i, 'frames': 40, 'children': [{'name': 'sp_box'}],
        'timeline': {'sp_box': [{'frame': 0, 'scale': 1}, {'frame': 20, 'scale': 1.25}, {'frame': 40, 'scale': 1}]}})
layout('csb_ui999/sevenday/node_effect_sevenday_open_light.csb', {
    'name': 'node_effect_sevenday_open_light', 'frames': 60, 'children': [{'name': 'node_light_1'}, {'name': 'node_light_2'}],
    'timeline': {'node_light_1': [{'frame': 0, 'rot': 0}, {'frame': 60, 'rot': 360}],
                 'node_light_2': [{'frame': 0, 'rot': 0}, {'frame': 60, 'rot': -360}]}})
layout('csb_ui999/sevenday/node_effect_sevenday_open_bomb.csb', {
    'name': 'node_effect_sevenday_open_bomb', 'frames': 30, 'children': [{'kind': 'Sprite', 'name': 'sp_star', 'size': [80, 80]}],
    'timeline': {'sp_star': [{'frame': 0, 'scale': 0.2, 'opacity': 255}, {'frame': 30, 'scale': 2, 'opacity': 0}]}})
# The gift particles "particle/particle_lihe.plist" come with the front end's placeholders.
dialog('csb_ui_building/snowman/dialog_start_snowman.csb', 'Build the snowman',
       [button('button_continue', (220, 120), 'Go'), {'name': 'node_message', 'children': [{'name': 'sp_message_en'}]}],
       80, 40, 50)
dialog('csb_ui_ranking/line/dialog_rank_start.csb', 'Competition', [button('button_continue', (220, 120), 'Join')], 80, 40, 50)
dialog('csb_ui_ranking/line/dialog_rank_result.csb', 'Ranking',
       [dict(close_button(), pos=[420, 700]), button('button_collect', (240, 120), 'Collect'),
        {'kind': 'ScrollView', 'name': 'scrollview_panel', 'pos': [40, 200], 'size': [400, 420],
         'inner': [400, 3000], 'background': 'solid', 'background_color': [20, 20, 40]},
        image('sp_time_frame', 'pic/white_rect_light.png', (240, 660), scale=[1.5, 0.3]),
        {'kind': 'BitmapText', 'name': 'label_time_left', 'pos': [240, 660], 'text': '', 'font': FONT},
        {'name': 'node_effect', 'pos': [240, 400]}], 80, 60, 70, (480, 800))

# One row of the ranking, 60 points tall, and the score effects.
layout('csb_ui_ranking/line/panel_rank_result_row.csb', {
    'name': 'panel_rank_result_row', 'size': [400, 60], 'frames': 10,
    'children': [image('sp_frame_self', 'pic/white_rect_light.png', (200, 30), scale=[3.1, 0.45], color=[240, 200, 80]),
                 image('sp_frame_other', 'pic/white_rect_light.png', (200, 30), scale=[3.1, 0.45], color=[90, 90, 140])] +
                [image('sp_rank%d' % n, 'pic/steak.png', (30, 30), color=tints[n]) for n in range(1, 5)] +
                [{'kind': 'BitmapText', 'name': 'label_rank_number', 'pos': [30, 30], 'text': '', 'font': FONT}] +
                [image('sp_box%d' % n, 'pic/steak.png', (360, 30), color=tints[n + 2]) for n in range(1, 5)] +
                [image('sp_header_man', 'pic/steak.png', (80, 30), color=[60, 160, 230]),
                 image('sp_header_woman', 'pic/steak.png', (80, 30), color=[230, 60, 160]),
                 {'kind': 'BitmapText', 'name': 'label_count', 'pos': [300, 30], 'text': '0', 'font': FONT},
                 {'kind': 'Text', 'name': 'text_name', 'pos': [180, 30], 'text': '', 'font': 'Arial', 'font_size': 20},
                 {'kind': 'Text', 'name': 'text_name_self', 'pos': [180, 30], 'text': '', 'font': 'Arial', 'font_size': 20}],
    'timeline': {'sp_frame_self': [{'frame': 0, 'opacity': 120}, {'frame': 10, 'opacity': 255}]}})
layout('csb_ui_ranking/line/effect_add_score_all.csb', {
    'name': 'effect_add_score_all', 'frames': 40,
    'children': [{'kind': 'BitmapText', 'name': 'label_count', 'text': '+0', 'font': FONT}],
    'timeline': {'label_count': [{'frame': 0, 'pos': [0, 0], 'opacity': 255}, {'frame': 40, 'pos': [0, 60], 'opacity': 0}]}})

# The side mode: its map of five levels and the invitation.
dialog('csb_ui_third_model/layer_third_model.csb', 'Side mode',
       [close_button()] +
       [button('button_start_%d' % i, (60 + 80 * i, 300 + 40 * (i % 2)), str(i + 1)) for i in range(5)] +
       [image('sp_start_%d' % i, 'pic/steak.png', (60 + 80 * i, 360 + 40 * (i % 2))) for i in range(5)],
       150, 60, 121, (480, 800))
dialog('csb_ui_third_model/layer_third_model_ask_enter.csb', 'Side mode is open',
       [close_button(), button('button_go', (220, 120), 'Go'),
        {'kind': 'BitmapText', 'name': 'BitmapFontLabel_18', 'pos': [220, 300], 'text': '', 'font': FONT}],
       60, 30, 40)
# The photo album: ten photos of sixteen pieces, each with its picture, outline and pieces.
PHOTOS = ['%03d' % n for n in range(1, 11)]
photo_tints = ['#c05050', '#50a0c0', '#60b060', '#d0b040', '#9060c0', '#d08040', '#40a090', '#a04080',
               '#7080d0', '#b0b060']
def photo_dir(pid):
    return 'csb_ui_photo/photocollect/photo%s/' % pid
for k, pid in enumerate(PHOTOS):
    png(photo_dir(pid) + pid + '_photo.png', 256, 256, photo_tints[k])
    png(photo_dir(pid) + pid + '_shadow.png', 256, 256, '#505058')
    for piece in range(16):
        shade = 0x30 + 0x0c * piece
        png(photo_dir(pid) + '%s_%d.png' % (pid, piece), 64, 64, '#%02x%02x%02x' % (shade, 0xff - shade, 0x80))
    layout('csb_ui_photo/photocollect/node_photo_%s.csb' % pid, {
        'name': 'node_photo_' + pid, 'size': [256, 256], 'frames': 10,
        'children': [
            image('sp_shadow_one', photo_dir(pid) + pid + '_shadow.png', (128, 128)),
            image('sp_normal_one', photo_dir(pid) + pid + '_photo.png', (128, 128)),
            {'name': 'node_pieces', 'children': [
                image('sp_piece%d' % p, photo_dir(pid) + '%s_%d.png' % (pid, p), (32 + 64 * (p % 4), 32 + 64 * (p // 4)))
                for p in range(16)]},
            {'name': 'node_photo_info', 'children': [
                {'kind': 'Text', 'name': 'text_photo_name', 'pos': [128, -20], 'text': 'Photo ' + pid,
                 'font': 'Arial', 'font_size': 20}]}],
        'timeline': {'sp_shadow_one': [{'frame': 0, 'opacity': 200}, {'frame': 10, 'opacity': 255}]}})

def gift_box(n, x):
    return dict(button('button_gift%d' % n, (x, 0), ''), children=[
        image('sp_cont', 'pic/white_rect_light.png', (0, 110)),
        {'kind': 'BitmapText', 'name': 'label_progress', 'pos': [0, -40], 'text': '0/3', 'font': FONT},
        image('sp_number', 'pic/steak.png', (80, 24))])

album_buttons = []
for pid in PHOTOS:
    album_buttons.append({'name': 'node_button_' + pid, 'size': [140, 150], 'children': [
        image('sp_none', 'pic/pic_128.png', (70, 80)),
        image('sp_shadow', photo_dir(pid) + pid + '_shadow.png', (70, 80), scale=0.5),
        image('sp_normal', photo_dir(pid) + pid + '_photo.png', (70, 80), scale=0.5),
        {'kind': 'Include', 'name': 'node_progress', 'file': 'csb_ui_photo/photocollect/node_photo_%s.csb' % pid,
         'pos': [6, 16], 'scale': 0.5},
        dict(button('button_open_detail', (70, 14), 'Open'), scale=0.6)]})
dialog('csb_ui_photo/dialog_photocollect.csb', 'Photo album',
       [{'kind': 'Panel', 'name': 'panel_for_touch', 'pos': [20, 150], 'size': [440, 560], 'touch': True,
         'background': 'solid', 'background_color': [40, 30, 60]},
        {'name': 'node_photo_one', 'pos': [112, 330], 'children': [{'name': 'node_demo'}]},
        {'name': 'node_panel_down', 'pos': [240, 70], 'children': [
            {'kind': 'Text', 'name': 'node_book', 'text': 'The photo is complete', 'font': 'Arial', 'font_size': 22},
            {'name': 'node_boxes', 'children': [gift_box(1, -140), gift_box(2, 0), gift_box(3, 140)]}]},
        {'kind': 'ScrollView', 'name': 'scrollview_photoes', 'pos': [0, 40], 'size': [480, 720], 'inner': [480, 800],
         'children': [{'name': 'node_panel_photo_all', 'children': album_buttons}]},
        dict(close_button(), pos=[440, 760])],
       70, 45, 55, (480, 800))
layout('csb_ui_photo/node_panel_down.csb', {
    'name': 'node_panel_down', 'frames': 45,
    'timeline': {'node_book': [{'frame': 0, 'scale': 0.2, 'opacity': 0}, {'frame': 45, 'scale': 1, 'opacity': 255}]}})

# The building task's progress panel and its bar.
layout('csb_ui_building/snowman/panel_snowman_ui.csb', {
    'name': 'panel_snowman_ui', 'size': [480, 800], 'frames': 50,
    'children': [{'name': 'node_panel', 'pos': [240, 620], 'children': [
        {'name': 'node_building'}, {'name': 'node_progress', 'pos': [-120, -60]}, {'name': 'node_grew_effect'},
        {'kind': 'BitmapText', 'name': 'label_time_left', 'pos': [0, 80], 'text': '', 'font': FONT}] +
        [dict(button('button_box%d' % i, (-100 + 100 * i, -110), ''),
              children=[image('sp_gift_msg', 'pic/steak.png', (0, 60))]) for i in range(3)]}],
    'timeline': {'node_panel': [{'frame': 0, 'scale': 0}, {'frame': 20, 'scale': 1}, {'frame': 30, 'scale': 1},
                                {'frame': 50, 'scale': 0}]}})
layout('csb_ui_building/snowman/effect_grew_once.csb', {
    'name': 'effect_grew_once', 'frames': 30, 'children': [image('sp_grew', 'pic/steak.png', additive=True)],
    'timeline': {'sp_grew': [{'frame': 0, 'scale': 0.5, 'opacity': 255}, {'frame': 30, 'scale': 4, 'opacity': 0}]}})
layout('csb_ui_building/snowman/node_loading_bar.csb', {
    'name': 'node_loading_bar', 'frames': 252,
    'children': [image('sp_bar_fill', 'pic/white_rect_light.png', anchor=[0, 0.5], scale=[0, 0.2])],
    'timeline': {'sp_bar_fill': [{'frame': 0, 'scale': [0, 0.2]}, {'frame': 252, 'scale': [1.9, 0.2]}]}})

# ---- banners over the board: praise words, fail reasons, the reshuffle, level complete ------
def banner(path, title):
    # One text in English and one in Chinese, so the country's switch has something to pick.
    layout(path, {
        'name': os.path.splitext(os.path.basename(path))[0], 'frames': 60,
        'children': [{'name': 'node_word', 'children': [
            {'kind': 'Text', 'name': 'text_word_en', 'text': title, 'font': 'Arial',
             'font_size': 40},
            {'kind': 'Text', 'name': 'text_word_zh', 'text': title, 'font': 'Arial',
             'font_size': 40}]}],
        'timeline': {'node_word': [{'frame': 0, 'scale': 0.2}, {'frame': 10, 'scale': 1},
                                   {'frame': 50, 'scale': 1}, {'frame': 60, 'scale': 0}]}})

banner('csb_effect1/effect_win_bonustime.csb', 'Bonus time!')
banner('csb_effect1/effect_win_complete.csb', 'Level complete!')
for word, title in [('amazing', 'Amazing!'), ('sweet', 'Sweet!'), ('incredible', 'Incredible!'),
                    ('exciting', 'Exciting!'), ('nomoremove', 'No more moves'),
                    ('outoftime', 'Out of time'), ('nomorematch', 'No more matches'),
                    ('shuffling', 'Shuffling')]:
    banner('csb_effect1/word/effect_word_%s.csb' % word, title)

# Fireworks over a won level: two bursts that end by themselves.
for i, colour in enumerate(['1 0.5 0.3 1', '0.4 0.8 1 1']):
    plist('particle/particle_yanhua_new%d.plist' % i,
          [('total', 60), ('duration', 0.3), ('life', 1.2), ('life_variance', 0.3),
           ('speed', 120.0), ('speed_variance', 30.0), ('angle', 90.0), ('angle_variance', 180.0),
           ('gravity_y', -60.0), ('start_size', 14.0), ('end_size', 2.0),
           ('start_color', colour), ('end_color', '1 1 1 0'),
           ('texture', 'tex/particle_tex.png'), ('additive', True)])

# ---- the targets row's movies: collect, the bottle, the piggy bank, a competition point ------
layout('csb_effect1/effect_collect.csb', {
    'name': 'effect_collect', 'frames': 30, 'children': [sprite('sp_glow', 'effect_glow.png', additive=True)],
    'timeline': {'sp_glow': [{'frame': 0, 'scale': 0.5, 'opacity': 255}, {'frame': 30, 'scale': 1.5, 'opacity': 0}]}})
layout('csb_effect1/effect_bottle.csb', {
    'name': 'effect_bottle', 'frames': 40, 'children': [sprite('sp_star', 'effect_star.png', additive=True)],
    'timeline': {'sp_star': [{'frame': 0, 'scale': 0.2, 'opacity': 255}, {'frame': 40, 'scale': 1.2, 'opacity': 0}]}})
layout('csb_ui_ranking/line/effect_add_one_score.csb', {
    'name': 'effect_add_one_score', 'frames': 45,
    'children': [{'kind': 'Text', 'name': 'text_add_one', 'text': '+1', 'font': 'Arial', 'font_size': 30}],
    'timeline': {'text_add_one': [{'frame': 0, 'pos': [0, 0]}, {'frame': 45, 'pos': [0, 60]}]}})
# The bottle fills in four steps of 30 frames: empty, one third, two thirds, full.
layout('csb_ui999/ui_game/bottle/effect_node_progress.csb', {
    'name': 'effect_node_progress', 'frames': 120,
    'children': [sprite('sp_bottle_fill', 'effect_white_128.png', anchor=[0.5, 0], scale=[0.3, 0])],
    'timeline': {'sp_bottle_fill': [{'frame': 0, 'scale': [0.3, 0]}, {'frame': 59, 'scale': [0.3, 0.1]},
                                    {'frame': 89, 'scale': [0.3, 0.2]}, {'frame': 119, 'scale': [0.3, 0.3]}]}})
layout('csb_ui999/ui_game/pig/node_coin_add_pig.csb', {
    'name': 'node_coin_add_pig', 'frames': 20,
    'children': [sprite('sp_pig', 'effect_coin_0.png')],
    'timeline': {'sp_pig': [{'frame': 0, 'scale': 1}, {'frame': 10, 'scale': 1.2}, {'frame': 20, 'scale': 1}]}})

# ---- the result panel: fail and win dialogs, the two offers, the win follow-ups ------------------
def pic(name, pos=(0, 0), size=(40, 40), image='pic/star_marker.png'):
    return {'kind': 'Sprite', 'name': name, 'image': image, 'pos': list(pos), 'size': list(size)}

def label(name, pos, text='0'):
    return {'kind': 'BitmapText', 'name': name, 'pos': list(pos), 'text': text, 'font': FONT}

dialog('csb_ui999/dialog_fail.csb', 'Level failed',
       [{'name': 'node_girl', 'pos': [120, 300], 'children': [{'name': 'node_role_position'}]},
        {'name': 'node_win_effect', 'pos': [220, 420]},
        pic('sp_life_reduce', (300, 300)), pic('sp_text_continue', (220, 200), (160, 30)),
        button('button_retry', (220, 120), 'Retry')], 160, 120, 130)
dialog('csb_ui999/dialog_succ.csb', 'Level complete',
       [{'name': 'node_align_top', 'pos': [0, 560], 'children': [
            {'name': 'panel_pub', 'children': [
                label('label_coin_count_pub', (300, -30)),
                button('button_add_coin_pub', (380, -30), '+')]}]},
        {'name': 'node_girl', 'pos': [100, 300], 'children': [{'name': 'sp_girl_succ_ui'}]},
        {'name': 'node_win_effect', 'pos': [220, 430]},
        {'name': 'sp_coin_frame', 'pos': [260, 330], 'children': [
            pic('sp_coin', (-60, 0), (36, 36)),
            {'name': 'node_coin_award', 'children': [label('label_coin_award', (0, 0))]}]},
        {'name': 'node_coin_effect', 'pos': [300, 530]},
        {'name': 'node_award_box', 'pos': [220, 250], 'children': [
            {'kind': 'LoadingBar', 'name': 'loadingbar_progress', 'pos': [0, -40], 'size': [200, 16],
             'image': 'pic/score_bar.png', 'percent': 0},
            label('label_current', (-30, -40)), label('label_needed', (30, -40)),
            pic('sp_doing_frame', (0, 0), (60, 60)),
            {'name': 'node_pos_sp_start1', 'pos': [0, 0]},
            dict(button('button_open_box', (0, 0), 'Open'), visible=False)]},
        pic('sp_text_continue', (220, 180), (160, 30)),
        dict(button('button_double', (120, 110), 'x2'), children=[pic('sp_double_video', (40, 0), (24, 24))]),
        button('button_next', (320, 110), 'Next'),
        dict(button('button_next_button', (220, 60), 'Continue'), children=[pic('sp_next_arrow', (60, 0), (24, 24))]),
        close_button()], 200, 170, 180)
dialog('csb_ui999/dialog_finish_show_video_box.csb', 'A gift for a video',
       [close_button(), button('button_video_ad_show', (220, 120), 'Watch'),
        dict(button('button_video_box_gaming', (220, 300), ''), children=[
            {'name': 'node_spine_parent'}, {'name': 'node_panel_down_gift_pos_effect'}])], 60, 50, 55)
dialog('csb_ui999/dialog_hardlevel_success.csb', 'A hard level won',
       [button('button_goon', (220, 120), '30 coins'),
        button('button_goon_video1', (220, 200), '60 coins'), pic('sp_magic_text1', (220, 240), (120, 20)),
        button('button_goon_video2', (220, 200), '90 coins'), pic('sp_magic_text2', (220, 240), (120, 20))],
       60, 40, 45)
dialog('csb_ui999/dialog_succ_box_gift.csb', 'Level gift',
       [{'name': 'panel_pub', 'children': [button('button_clame', (220, 120), 'Claim')]},
        pic('sp_box_pub', (220, 300), (120, 100))] +
       [pic('sp_box_%d' % i, (220, 300), (120, 100)) for i in range(5)], 130, 105, 110)
dialog('csb_ui_treasure/dialog_treasure_get.csb', 'Win streak',
       [button('button_close_treasure', (220, 120), 'OK')] +
       [{'name': 'node_box%d' % i, 'pos': [220, 300], 'children': [pic('sp_box', (0, 0), (100, 90))]}
        for i in range(1, 6)], 110, 100, 105)
dialog('csb_ui_photo/dialog_photo_get_piece.csb', 'A photo piece',
       [close_button(), button('button_open', (220, 120), 'Open'),
        {'name': 'node_pos_photo_piece', 'pos': [220, 300], 'children': [pic('sp_demo', (0, 0), (120, 120))]}],
       60, 45, 50)

def movie(path, frames, **glow):
    layout(path, {'name': os.path.splitext(os.path.basename(path))[0], 'frames': frames,
                  'children': [pic('sp_glow', (0, 0), (80, 80))],
                  'timeline': {'sp_glow': [{'frame': 0, 'scale': 0.5, 'opacity': 255},
                                           {'frame': frames, 'scale': 1.2, 'opacity': glow.get('end', 0)}]}})

for name, frames, end in [('effect_failed', 40, 255), ('effect_win', 40, 255),
                          ('effect_failed_glow_xh', 60, 120), ('effect_win_glow_xh', 60, 120),
                          ('effect_win_particle', 30, 0), ('effect_win_star_add', 30, 255)]:
    movie('csb_effect1/%s.csb' % name, frames, end=end)
for coins in ('', '60', '90'):
    movie('csb_ui999/coin/effect_node_addcoin%s.csb' % coins, 40)
# ---- the level start: target panel, ready-go, the start gift box, the win-streak chests ------
layout('csb_ui999/panel_target.csb', {
    'name': 'panel_target', 'size': [480, 800], 'frames': 130,
    'children': [
        {'kind': 'Button', 'name': 'button_target', 'pos': [240, 400], 'size': [480, 800],
         'normal': {'image': 'pic/button_normal.png'}},
        {'name': 'node_target_box', 'pos': [240, 420], 'children': target_rows()}],
    'timeline': {'node_target_box': [{'frame': 0, 'scale': 0.3, 'opacity': 0},
                                     {'frame': 20, 'scale': 1, 'opacity': 255},
                                     {'frame': 100, 'scale': 1, 'opacity': 255},
                                     {'frame': 130, 'scale': 0.3, 'opacity': 0}]}})
banner('csb_effect1/word/effect_word_readgo.csb', 'Ready? Go!')
layout('csb_ui999/symbol/effect_node_ad_gift_box.csb', {
    'name': 'effect_node_ad_gift_box', 'frames': 150,
    'children': [{'name': 'node_gift_box'}, {'name': 'node_pos_icon', 'pos': [0, 20]},
                 {'name': 'node_pos_effect'}]})
flash('csb_effect1/effect_lihe.csb', 'effect_star.png', 40, 2)
for tier in range(1, 6):
    names = [None, ['sp_magic_line'], ['sp_magic_line', 'sp_magic_bomb'],
             ['sp_magic_bomb', 'sp_magic_same'], ['sp_magic_line', 'sp_magic_bomb', 'sp_magic_same'],
             ['sp_magic_bomb', 'sp_magic_same1', 'sp_magic_same2']][tier]
    layout('csb_ui_treasure/node_box%d.csb' % tier, {
        'name': 'node_box%d' % tier, 'frames': 60,
        'children': [sprite_node(n, [-60 * (len(names) - 1) / 2 + 60 * k, 0]) for k, n in enumerate(names)] +
                    [{'kind': 'Text', 'name': 'node_gift_message', 'pos': [0, 80], 'text': 'Win streak',
                      'font': 'Arial', 'font_size': 24}]})
for sound in ['music_gaming', 'music_gaming_start', 'sound_readygo']:
    silent_mp3('music/%s.mp3' % sound)

# ---- the pre-level dialog: level, targets, the three pre-level boosters, play, the treasure ---
def select_booster(name, x):
    return {'name': 'node_magic_' + name, 'pos': [x, 0], 'children': [
        {'name': 'node_magic_normal', 'children': [
            image('magic_gaming_' + b, 'pic/star_marker.png') for b in
            ('beforebombbomb', 'beforesame', 'beforelineline')]},
        {'name': 'node_magic_selected', 'children': [image('sp_selected', 'pic/check_mark.png')]},
        image('sp_magic_count_frame', 'pic/star_marker.png', (30, -30)),
        image('sp_magic_add', 'pic/check_mark.png', (30, -30)),
        image('sp_lock', 'pic/check_mark.png'),
        image('sp_free', 'pic/star_marker.png', (30, 30)),
        image('sp_paopao', 'pic/star_marker.png', (0, 40)),
        {'kind': 'Text', 'name': 'label_magic_count', 'pos': [30, -30], 'text': '0', 'font': 'Arial',
         'font_size': 16},
        {'kind': 'Button', 'name': 'button_magic_for_touch', 'size': [80, 80],
         'normal': {'image': 'pic/button_normal.png'}},
        {'name': 'node_hand_effect'}]}
dialog('csb_ui999/dialog_selectmagic.csb', 'Level', [
    close_button(),
    {'kind': 'BitmapText', 'name': 'label_level', 'pos': [220, 470], 'text': '1', 'font': FONT},
    {'name': 'node_targets', 'pos': [220, 360], 'children': target_rows()},
    {'kind': 'Panel', 'name': 'panel_important_show', 'pos': [20, 190], 'size': [400, 100],
     'background': 'solid', 'background_color': [255, 230, 120], 'background_opacity': 80},
    {'name': 'node_magic', 'pos': [220, 240], 'children': [
        select_booster('beforebombbomb', -120), select_booster('beforesame', 0),
        select_booster('beforelineline', 120)]},
    {'name': 'node_button_one_pos', 'children': [button('button_play', (220, 100), 'Play'),
                                                 button('button_retry', (220, 100), 'Retry')]},
    {'name': 'node_button_two_pos', 'children': [button('button_play_two', (130, 100), 'Play'),
                                                 button('button_play_video', (310, 100), 'Video')]},
    button('button_treasure_map', (60, 470), 'Streak')] +
    [image('sp_treasure_box%d' % i, 'pic/star_marker.png', (60, 420)) for i in range(1, 6)] +
    [image('sp_activity_frame_pic', 'pic/check_mark.png', (60, 520))], 130, 80, 100)
dialog('csb_ui_treasure/dialog_treasure_start.csb', 'Win streak',
       [button('button_start_treasure', (220, 120), 'Start')], 130, 80, 100)
layout('csb_symbol_spine1/help_hand/hand_click.csb', {
    'name': 'hand_click', 'frames': 40, 'children': [image('sp_hand', 'pic/check_mark.png')],
    'timeline': {'sp_hand': [{'frame': 0, 'scale': 1}, {'frame': 20, 'scale': 0.8}, {'frame': 40, 'scale': 1}]}})

# ---- the pause dialog and its confirm step ---------------------------------------------------
dialog('csb_ui999/dialog_pause.csb', 'Paused', [
    close_button(), button('button_home', (130, 120), 'Home'), button('button_retry', (310, 120), 'Retry'),
    button('button_sound', (130, 260), 'Sound on'), button('button_sound2', (130, 260), 'Sound off'),
    button('button_music', (310, 260), 'Music on'), button('button_music2', (310, 260), 'Music off'),
    {'kind': 'Text', 'name': 'node_message_confirm_treasure', 'pos': [220, 380],
     'text': 'Leaving ends your win streak', 'font': 'Arial', 'font_size': 22}] +
    [image('sp_box%d' % i, 'pic/star_marker.png', (220, 440)) for i in range(1, 6)], 130, 80, 100)
dialog('csb_ui999/dialog_pause_ask_exit.csb', 'Leave the level?', [
    close_button(), button('button_home', (130, 120), 'Home'), button('button_retry', (310, 120), 'Retry'),
    image('sp_sunlight_back', 'pic/star_marker.png', (220, 320)),
    {'kind': 'BitmapText', 'name': 'label_life_count_number', 'pos': [220, 320], 'text': '-1',
     'font': FONT}], 130, 80, 100)

# ---- the continue offer and the confirmation before giving up a win streak -----------------
def titled(name, text, pos):
    return {'kind': 'Text', 'name': name, 'pos': list(pos), 'text': text, 'font': 'Arial', 'font_size': 24}
dialog('csb_ui999/dialog_continue.csb', 'Continue?', [
    close_button(),
    {'kind': 'Button', 'name': 'button_goon_coin', 'pos': [130, 120], 'normal': {'image': 'pic/button_normal.png'},
     'title': 'Continue', 'font': 'Arial', 'font_size': 22, 'children': [
         {'kind': 'BitmapText', 'name': 'label_continue_price', 'pos': [0, -30], 'text': '0', 'font': FONT}]},
    {'kind': 'Button', 'name': 'button_jump', 'pos': [310, 120], 'normal': {'image': 'pic/button_normal.png'},
     'title': 'Skip', 'font': 'Arial', 'font_size': 22, 'children': [
         {'kind': 'BitmapText', 'name': 'label_jump_price', 'pos': [0, -30], 'text': '0', 'font': FONT}]},
    button('button_freecoins', (220, 40), 'Free coins'), button('button_goon_video', (220, 40), 'Video'),
    titled('sp_title_outmove', 'Out of moves', (220, 470)), titled('sp_title_outtime', 'Out of time', (220, 470)),
    titled('sp_title_bug_escape', 'A bug escaped', (220, 470)),
    titled('sp_coin_5m', '+5 moves', (220, 330)), titled('sp_coin_20s', '+20 seconds', (220, 330)),
    titled('sp_coin_killbug', 'Bugs removed', (220, 330)),
    image('goon_bomb_gift', 'pic/star_marker.png', (300, 330)),
    image('sp_sunlight_back', 'pic/star_marker.png', (220, 400)),
    titled('node_message_confirm_treasure', 'Your win streak ends', (220, 250)),
    {'name': 'node_goon_pack', 'pos': [220, 200], 'children': [
        image('sp_goon_pack_level1', 'pic/star_marker.png'), image('sp_goon_pack_level2', 'pic/check_mark.png'),
        titled('fnt_goon_pack_level1', 'Pack 1', (0, -20)), titled('fnt_goon_pack_level2', 'Pack 2', (0, -20)),
        button('button_goon_pack', (0, -50), 'Buy')]}] +
    [image('sp_box%d' % i, 'pic/star_marker.png', (60, 470)) for i in range(1, 6)], 130, 80, 100)
dialog('csb_ui_treasure/dialog_treasure_exit_confirm.csb', 'Give up the streak?', [
    button('button_yes', (130, 120), 'Yes'), button('button_no', (310, 120), 'No'),
    {'kind': 'LoadingBar', 'name': 'loadingbar_progress', 'pos': [220, 300], 'image': 'pic/score_bar.png'},
    {'name': 'node_message_confirm_treasure', 'pos': [220, 380], 'children': [
        image('sp_box%d' % i, 'pic/star_marker.png') for i in range(1, 6)]}], 150, 30, 115)

# ---- the tutorial overlay: the darkening, the gesture hands, the voice line -----------------
png('tex/black_tex.png', 16, 16, '#000000')
for hand, moves in (('hand_left_right', [[0, 0], [60, 0]]), ('hand_up_down', [[0, 0], [0, -60]])):
    layout('csb_symbol_spine1/help_hand/%s.csb' % hand, {
        'name': hand, 'frames': 60, 'children': [image('sp_hand', 'pic/check_mark.png')],
        'timeline': {'sp_hand': [{'frame': 0, 'pos': moves[0]}, {'frame': 40, 'pos': moves[1]},
                                 {'frame': 60, 'pos': moves[0]}]}})
silent_mp3('music/word/sound_help_swap_01.mp3')
layout('csb_symbol_spine1/factory/symbol_footcloth.csb', {
    'name': 'symbol_footcloth', 'frames': 30, 'children': [image('sp_footcloth', 'pic/score_bar.png', scale=[0.4, 8])],
    'timeline': {'sp_footcloth': [{'frame': 0, 'opacity': 0}, {'frame': 30, 'opacity': 255}]}})

# ---- the bottom panel's movies, sounds and the gift-box offer -----------------------------------
for b in ('hammer', 'bomb', 'same'):
    flash('csb_effect1/effect_magic/csbeffect_magic_%s_do.csb' % b, 'effect_star.png', 40, 2)
layout('csb_effect1/effect_juneng_daiji.csb', {
    'name': 'effect_juneng_daiji', 'frames': 40,
    'children': [sprite('sp_glow', 'effect_glow.png', additive=True, opacity=160)],
    'timeline': {'sp_glow': [{'frame': 0, 'scale': 0.9}, {'frame': 20, 'scale': 1.1}, {'frame': 40, 'scale': 0.9}]}})
# Replayed on the panel's "node_charge_down": its ring breathes.
layout('csb_ui999/symbol/node_charge_frame.csb', {
    'name': 'node_charge_frame', 'frames': 60, 'children': [{'name': 'node_bar'}],
    'timeline': {'node_bar': [{'frame': 0, 'scale': 1}, {'frame': 30, 'scale': 1.05}, {'frame': 60, 'scale': 1}]}})
plist('particle/particle_juneng_full.plist',
      [('total', 30), ('duration', -1), ('life', 0.5), ('life_variance', 0.1), ('speed', 10.0),
       ('angle', 90.0), ('angle_variance', 180.0), ('start_size', 12.0), ('end_size', 0.0),
       ('start_color', '1 0.8 0.3 1'), ('end_color', '1 0.8 0.3 0'),
       ('texture', 'tex/particle_tex.png'), ('additive', True)])
silent_mp3('music/sound_magic_hammer.mp3')
silent_mp3('music/sound_add_charge.mp3')
# The fall's landing and the road's step.
silent_mp3('music/sound_land.mp3')
silent_mp3('music/sound_road.mp3')
dialog('csb_ui999/dialog_ad_gift.csb', 'A gift for a video',
       [close_button(), button('button_play', (220, 120), 'Watch'),
        {'name': 'node_rewards', 'pos': [220, 300], 'children': [
            {'kind': 'Text', 'name': n, 'text': t, 'font': 'Arial', 'font_size': 28}
            for n, t in (('coin_reward', '30 coins'), ('line_reward', 'A line tool'),
                         ('bomb_reward', 'A bomb'))]}], 60, 30, 45)
