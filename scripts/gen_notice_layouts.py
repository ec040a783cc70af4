#!/usr/bin/env python3
"""Writes the notice windows' layout files and picture descriptions, one
folder per style, in the one look of assets/ART.md. Run it again after a
change here; its output is committed."""
import os

ROOT = os.path.join(os.path.dirname(__file__), '..', 'assets')
LAYOUTS = os.path.join(ROOT, 'bundle', 'LQPlatformResources.bundle', 'AnnouncementResources')
PICTURES = os.path.join(ROOT, 'sprites', 'bundle', 'LQPlatformResources.bundle', 'AnnouncementResources')

# folder: band top, band bottom, panel, accent, accent pressed, edge
STYLES = {
    'WhiteAlertImages': ('#24375a', '#152238', '#1d2b45', '#2f7dd1', '#1f5a9a', '#6fa8dc'),
    'BlueAlertImages': ('#2f7dd1', '#1f5a9a', '#1d2b45', '#3fc1ff', '#2f7dd1', '#9cc9f5'),
    'BlackAlertImages': ('#2a3340', '#161b22', '#11161d', '#2f7dd1', '#1f5a9a', '#4a5563'),
    'CustomImages': ('#24375a', '#152238', '#1d2b45', '#2f7dd1', '#1f5a9a', '#3fc1ff'),
}

W = 560          # the alert's width
TITLE_H = 56
CONTENT_H = 300
BOTTOM_H = 72
TOP_BAR_H = 80   # the game's top bar
NEWS_BAR_Y, NEWS_BAR_H = 88, 44   # the main page's news bar under it


def value(v):
    if isinstance(v, bool):
        return '<true/>' if v else '<false/>'
    if isinstance(v, int):
        return '<integer>%d</integer>' % v
    if isinstance(v, float):
        return '<real>%g</real>' % v
    if isinstance(v, dict):
        return dict_xml(v)
    return '<string>%s</string>' % v


def dict_xml(d, indent=''):
    lines = ['<dict>']
    for k, v in d.items():
        lines.append('<key>%s</key>%s' % (k, value(v)))
    lines.append('</dict>')
    return ''.join(lines)


def frame(x, y, w, h):
    return {'viewLeft': x, 'viewTop': y, 'viewWidth': w, 'viewHeight': h}


def label_frame(x, y, w, h):
    return {'labelLeft': x, 'labelTop': y, 'labelWidth': w, 'labelHeight': h}


def button_frame(x, y, w, h):
    return {'buttonLeft': x, 'buttonTop': y, 'buttonWidth': w, 'buttonHeight': h}


def font(x, y, w, h, size, colour, align, shadow=None):
    f = dict(label_frame(x, y, w, h), font=size, fontColor=colour, textAlign=align)
    if shadow:
        f['fontShadowColor'] = shadow
    return f


def layout(folder, band_top, band_bottom, panel, accent, pressed, edge):
    pieces = lambda stem: {'backgroundLeftImage': stem + '_left.png', 'backgroundMidImage': stem + '_mid.png',
                           'backgroundRightImage': stem + '_right.png'}
    button = lambda picture: dict(button_frame(0, 0, W // 2, BOTTOM_H), titleColor='#ffffff', buttonTitleFontSize=20,
                                  btnImage=picture + '.png', backgroundSelImgPath=picture + '_down.png')
    return {
        'AlertView': {
            'title': {
                'view': dict(frame(0, 0, W, TITLE_H), backgroudColorAlpha=0.0, **pieces('title')),
                'font': font(56, 0, W - 112, TITLE_H, 24, '#ffffff', 1),
                'icon': dict(frame(16, 12, 32, 32), iconPath='icon.png'),
            },
            'content': {
                'view': dict(frame(0, TITLE_H, W, CONTENT_H), backgroudColor=panel, backgroudColorAlpha=0.96),
                'webView': frame(0, TITLE_H, W, CONTENT_H),
                'contentTitle': {'font': font(24, 18, W - 48, 30, 22, '#ffffff', 1)},
                'contentText': {'font': font(36, 0, W - 72, 0, 18, '#ffffff', 0)},
            },
            'bottom': {'view': dict(frame(0, 0, W, BOTTOM_H), backgroudColorAlpha=0.0, **pieces('bottom'))},
            'cancelButton': button('button_close'),
            'confirmButton': button('button_detail'),
        },
        'BannerView': {
            # Below the game's top bar (80 high) and the main page's news bar
            # under it, so that the player's name, energy and money and the
            # news line stay readable; a band of a lighter blue than the
            # game's dark screens, so that it reads as a band of its own.
            'view': dict(frame(0, NEWS_BAR_Y + NEWS_BAR_H, 960, 30), backgroudColor=pressed,
                         backgroudColorAlpha=0.95),
            'font': font(0, 4, 0, 0, 18, '#ffffff', 0, '#000000'),
            'icon': dict(frame(6, 3, 24, 24), iconPath='banner_icon.png', backgroudColor=accent,
                         backgroudColorAlpha=1.0),
        },
    }


def pictures(folder, band_top, band_bottom, panel, accent, pressed, edge):
    p = ['# The notice pictures of %s (scripts/gen_notice_layouts.py writes this file).' % folder]
    # Title band: rounded top corners, the accent edge below.
    p += ['page title_left 50 %d' % TITLE_H, 'gradient 0 0 80 %d 10 %s %s' % (TITLE_H + 20, band_top, band_bottom),
          'fill 0 %d 50 2 %s' % (TITLE_H - 2, edge)]
    # The middle's gradient spans the same height as the ends' (which reach
    # below the band to round only their top corners): a shorter span
    # darkened it faster and left a seam where the pieces meet.
    p += ['page title_mid 30 %d' % TITLE_H, 'gradient 0 0 30 %d 0 %s %s' % (TITLE_H + 20, band_top, band_bottom),
          'fill 0 %d 30 2 %s' % (TITLE_H - 2, edge)]
    p += ['page title_right 50 %d' % TITLE_H, 'gradient -30 0 80 %d 10 %s %s' % (TITLE_H + 20, band_top, band_bottom),
          'fill 0 %d 50 2 %s' % (TITLE_H - 2, edge)]
    # Bottom strip: the panel with rounded bottom corners.
    p += ['page bottom_left 50 %d' % BOTTOM_H, 'round 0 -20 80 %d 10 %s' % (BOTTOM_H + 20, panel)]
    p += ['page bottom_mid 30 %d' % BOTTOM_H, 'fill 0 0 30 %d %s' % (BOTTOM_H, panel)]
    p += ['page bottom_right 50 %d' % BOTTOM_H, 'round -30 -20 80 %d 10 %s' % (BOTTOM_H + 20, panel)]
    # Buttons: 44 high inside a 72 strip, as the stretched picture leaves them.
    for name, colour, edge_colour in (('button_close', '#2a3340', '#4a5563'), ('button_close_down', '#161b22', '#4a5563'),
                                      ('button_detail', accent, '#9cc9f5'), ('button_detail_down', pressed, '#9cc9f5')):
        p += ['page %s 120 72' % name, 'round 12 12 96 48 8 %s' % colour, 'rborder 12 12 96 48 8 2 %s' % edge_colour]
    p += ['page icon 32 32', 'disc 16 16 15 %s' % accent, 'fill 14 8 4 11 #ffffff', 'fill 14 22 4 4 #ffffff']
    p += ['page banner_icon 24 24', 'disc 12 12 11 #ffffff', 'fill 11 6 3 8 %s' % accent, 'fill 11 16 3 3 %s' % accent]
    # The plain alert's three strips (left, mid, right by top, mid, bottom):
    # the panel inside a light edge, rounded at the outer corners; the side
    # pieces are as wide as the strips lay them (50).
    p += ['page left_top 50 40', 'round 0 0 100 60 8 %s' % edge, 'round 2 2 96 60 7 %s' % band_bottom]
    p += ['page mid_top 30 40', 'fill 0 0 30 40 %s' % edge, 'fill 0 2 30 38 %s' % band_bottom]
    p += ['page right_top 50 40', 'round -50 0 100 60 8 %s' % edge, 'round -48 2 96 60 7 %s' % band_bottom]
    p += ['page left_mid 50 30', 'fill 0 0 2 30 %s' % edge, 'fill 2 0 48 30 %s' % band_bottom]
    p += ['page mid_mid 30 30', 'fill 0 0 30 30 %s' % band_bottom]
    p += ['page right_mid 50 30', 'fill 0 0 48 30 %s' % band_bottom, 'fill 48 0 2 30 %s' % edge]
    p += ['page left_bottom 50 40', 'round 0 -20 100 60 8 %s' % edge, 'round 2 -20 96 58 7 %s' % band_bottom]
    p += ['page mid_bottom 30 40', 'fill 0 0 30 40 %s' % edge, 'fill 0 0 30 38 %s' % band_bottom]
    p += ['page right_bottom 50 40', 'round -50 -20 100 60 8 %s' % edge, 'round -48 -20 96 58 7 %s' % band_bottom]
    # The plain alert's buttons, and the dim behind every alert: black,
    # light in the middle and darker towards the corners.
    p += ['page alert_button 24 30', 'round 0 0 24 30 4 %s' % accent, 'rborder 0 0 24 30 4 1 #ffffff']
    p += ['page alert_button_cancel 24 30', 'round 0 0 24 30 4 #4a5563', 'rborder 0 0 24 30 4 1 #ffffff']
    p += ['page alert_backdrop 96 64', 'fill 0 0 96 64 #000000b3']
    for k in range(12):
        radius = 58 - k * 5
        p += ['disc 48 32 %d #000000%02x' % (radius, int(round(255 * (0.7 - 0.6 * (k + 1) / 12))))]
    p += ['page refresh 48 48', 'disc 24 24 22 #2a3340', 'rborder 10 10 28 28 14 3 #9aa4b1', 'fill 30 8 10 10 #2a3340',
          'fill 32 10 8 3 #9aa4b1', 'fill 37 10 3 8 #9aa4b1']
    return '\n'.join(p) + '\n'


def main():
    for folder, colours in STYLES.items():
        out = os.path.join(LAYOUTS, folder)
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, 'AnnouncementViewLayout.plist'), 'w') as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            f.write('<!-- The %s notice layout (scripts/gen_notice_layouts.py writes this file). -->\n' % folder)
            f.write('<plist version="1.0">\n%s\n</plist>\n' % dict_xml(layout(folder, *colours)).replace('<key>', '\n<key>'))
        out = os.path.join(PICTURES, folder)
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, 'notice.pictures'), 'w') as f:
            f.write(pictures(folder, *colours))


if __name__ == '__main__':
    main()
