#!/usr/bin/env python3
"""Writes assets/bundle/ui/Tap/Map.uilayout: the map screen's 20 stations and
the 80 path dots between them, laid out from the numbers below. The layout
is committed; run this again only to move the stations or the dots.

    scripts/gen_map_layout.py > assets/bundle/ui/Tap/Map.uilayout
"""
import math

STEPS = 20
PANEL_W, PANEL_H = 960 + 1342, 560  # wide enough for the largest scroll offset
# Dots on the path that leads to each step after the first: 4, 6, 6, then 4.
DOTS_PER_SEGMENT = [4, 6, 6] + [4] * 16
FIRST_X = 100
SEGMENT_X = {4: 105, 6: 150}
STATION = 72      # a station's size
CLEAR = 44        # no dot within this distance of a station's centre


def station_centres():
    xs = [FIRST_X]
    for dots in DOTS_PER_SEGMENT:
        xs.append(xs[-1] + SEGMENT_X[dots])
    # A path that climbs and falls from station to station.
    ys = [round((150 if i % 2 == 0 else 400) + 18 * math.sin(i * 1.7)) for i in range(STEPS)]
    return list(zip(xs, ys))


def dot_name(dot):
    number = 21 + dot
    if dot == 16:
        number = 38
    elif dot == 17:
        number = 37
    return "MultiPicture%d" % number


def dots(centres):
    out = []
    for seg, count in enumerate(DOTS_PER_SEGMENT):
        (x0, y0), (x1, y1) = centres[seg], centres[seg + 1]
        length = math.hypot(x1 - x0, y1 - y0)
        usable = length - 2 * CLEAR
        for j in range(count):
            t = (CLEAR + (j + 0.5) * usable / count) / length
            out.append((round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)))
    assert len(out) == 80
    return out


def el(indent, tag, name, pos, size, *extra):
    pad = " " * indent
    lines = ['%s<%s Name="%s">' % (pad, tag, name),
             "%s  <Position>%d,%d</Position>" % (pad, pos[0], pos[1]),
             "%s  <Size>%d,%d</Size>" % (pad, size[0], size[1])]
    lines += ["%s  %s" % (pad, e) for e in extra]
    lines.append("%s</%s>" % (pad, tag))
    return "\n".join(lines)


NO_INPUT = "<AcceptInput>false</AcceptInput>"
HIDDEN = "<Visible>false</Visible>"


def loop(anim):
    return "<LoopAnim><AnimFile>Map.xml</AnimFile><AnimName>%s</AnimName><Modifier>1</Modifier></LoopAnim>" % anim


def station_group(i, x, y, ind):
    half = STATION // 2
    parts = [
        # Effects are 2 x 2 points at the centre of what their animations
        # draw. The gift marker shows above the station's right edge; its
        # layout place is 75 to the right and 20 above that, as the screen
        # moves it into place once the layout is loaded.
        el(ind, "Picture", "PicGifts%d" % i, (x + 40 - 1 + 75, y - 48 - 1 - 20), (2, 2), HIDDEN, NO_INPUT,
           loop("Gift")),
        el(ind, "Label", "LblStep%d" % i, (x - 28, y + 40), (56, 24), "<TextFont>0,16,false</TextFont>",
           "<TextAlign>4</TextAlign>", "<TextKey>%d</TextKey>" % (i + 1),
           "<BackTextDetail>0,1,-1,-16777216,-16777216</BackTextDetail>", NO_INPUT),
        el(ind, "MultiPicture", "MultiPicture%d" % (i + 1), (x - 28, y + 40), (56, 24),
           "<StateImage0>Map,plate_locked,7</StateImage0>", "<StateImage1>Map,plate_passed,8</StateImage1>",
           "<StateImage2>Map,plate_current,9</StateImage2>", NO_INPUT),
        el(ind, "Picture", "Icon%d" % i, (x - 20, y - 20), (40, 40), HIDDEN, NO_INPUT),
        el(ind, "Picture", "PicIconRect%d" % i, (x - 24, y - 24), (48, 48), HIDDEN, NO_INPUT,
           "<BackImageA>Map,head_frame,12</BackImageA>"),
        el(ind, "Picture", "CircleEff%d" % i, (x - 1, y - 1), (2, 2), HIDDEN, NO_INPUT, loop("CircleEff")),
        el(ind, "MultiPicture", "Tollgate%d" % i, (x - half, y - half), (STATION, STATION),
           "<StateImage0>Map,station_locked,4</StateImage0>", "<StateImage1>Map,station_passed,5</StateImage1>",
           "<StateImage2>Map,station_current,6</StateImage2>"),
        el(ind, "Picture", "PicEff%d" % i, (x - 1, y - 1), (2, 2), HIDDEN, NO_INPUT, loop("StepEff")),
        el(ind, "Picture", "PicLight%d" % i, (x - 55, y - 55), (110, 110), HIDDEN,
           "<BackImageA>Map,light,13</BackImageA>"),
    ]
    return "\n".join(parts)


def main():
    centres = station_centres()
    ind = 14
    panel = []
    for i, (x, y) in enumerate(centres):
        panel.append(station_group(i, x, y, ind))
    for d, (x, y) in enumerate(dots(centres)):
        panel.append(el(ind, "MultiPicture", dot_name(d), (x - 8, y - 8), (16, 16),
                        "<StateImage0>Map,dot_off,10</StateImage0>", "<StateImage1>Map,dot_on,11</StateImage1>",
                        NO_INPUT))
    panel.append(el(ind, "Picture", "PicGround", (0, 0), (PANEL_W, PANEL_H), "<BackImageA>Map,ground,1</BackImageA>"))
    print(HEADER)
    print("\n".join(panel))
    print(FOOTER)


HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The map screen (made by scripts/gen_map_layout.py); children front to
     back. The step message "picMask" covers everything while it shows. A
     title band with the home button, the two reset texts, the help picture,
     the ranking and share buttons. Below it "ScrollPanel1" drags "Panel1"
     sideways: per step its gift marker, number, plate, head picture and
     frame, current-step ring, station, passed-step effect and light; then
     the 80 path dots (dots 16 and 17 are "MultiPicture38" and
     "MultiPicture37"), then the ground. Effects are points whose loop
     animations (ui/AnimRes/Map.xml) draw on them. -->
<Layout>
  <FixedWindow Name="Map">
    <Position>0,0</Position>
    <Size>960,640</Size>
    <Children>
      <Picture Name="picMask">
        <Position>0,0</Position>
        <Size>960,640</Size>
        <Visible>false</Visible>
        <BackImageA>NewCommon_1,mask,9</BackImageA>
        <Children>
          <Picture Name="PicMsgPanel">
            <Position>230,210</Position>
            <Size>500,220</Size>
            <BackImageA>NewCommon_1,panel,0,12,12,12,12</BackImageA>
            <AcceptInput>false</AcceptInput>
            <Children>
              <Label Name="LabTitle">
                <Position>20,10</Position>
                <Size>460,50</Size>
                <TextFont>0,28,false</TextFont>
                <TextAlign>4</TextAlign>
                <BackTextDetail>0,1,-1,-16777216,-16777216</BackTextDetail>
                <AcceptInput>false</AcceptInput>
              </Label>
              <Label Name="LalMsg">
                <Position>24,66</Position>
                <Size>452,134</Size>
                <TextFont>0,20,false</TextFont>
                <TextAlign>4</TextAlign>
                <TextSL>false</TextSL>
                <BackTextDetail>0,1,-1,-16777216,-16777216</BackTextDetail>
                <AcceptInput>false</AcceptInput>
              </Label>
            </Children>
          </Picture>
        </Children>
      </Picture>
      <EditBox Name="EditBox1">
        <Position>0,0</Position>
        <Size>10,10</Size>
        <Visible>false</Visible>
      </EditBox>
      <Picture Name="picHomeIcon">
        <Position>21,18</Position>
        <Size>44,44</Size>
        <AcceptInput>false</AcceptInput>
        <BackImageA>Map,home_icon,3</BackImageA>
      </Picture>
      <Button Name="btnHome">
        <Position>15,12</Position>
        <Size>56,56</Size>
        <BackImageA>Map,home_button,2</BackImageA>
        <DownImageA>Map,home_button_pressed,14</DownImageA>
      </Button>
      <Label Name="LblMapTitle">
        <Position>84,0</Position>
        <Size>120,80</Size>
        <TextFont>0,28,false</TextFont>
        <TextAlign>3</TextAlign>
        <TextKey>Map</TextKey>
        <BackTextDetail>0,1,-1,-16777216,-16777216</BackTextDetail>
        <AcceptInput>false</AcceptInput>
      </Label>
      <Label Name="LblReSetTime">
        <Position>210,10</Position>
        <Size>380,30</Size>
        <TextFont>0,16,false</TextFont>
        <TextAlign>3</TextAlign>
        <BackTextDetail>0,1,-6642511,-16777216,-16777216</BackTextDetail>
        <AcceptInput>false</AcceptInput>
      </Label>
      <Label Name="LblReSetTime2">
        <Position>210,40</Position>
        <Size>380,30</Size>
        <TextFont>0,16,false</TextFont>
        <TextAlign>3</TextAlign>
        <BackTextDetail>0,1,-6642511,-16777216,-16777216</BackTextDetail>
        <AcceptInput>false</AcceptInput>
      </Label>
      <Picture Name="PicMapHelp">
        <Position>596,16</Position>
        <Size>48,48</Size>
        <BackImageA>Map,help,15</BackImageA>
      </Picture>
      <Button Name="BtnShowRanking">
        <Position>656,18</Position>
        <Size>160,44</Size>
        <BackImageA>NewCommon_1,button,1,10,10,10,10</BackImageA>
        <DownImageA>NewCommon_1,button_pressed,2,10,10,10,10</DownImageA>
        <TextFont>0,20,false</TextFont>
        <TextAlign>4</TextAlign>
        <BackTextDetail>0,1,-1,-16777216,-16777216</BackTextDetail>
      </Button>
      <Button Name="BtnStrut">
        <Position>826,18</Position>
        <Size>120,44</Size>
        <BackImageA>NewCommon_1,button_secondary,8,10,10,10,10</BackImageA>
        <DownImageA>NewCommon_1,button_pressed,2,10,10,10,10</DownImageA>
        <TextFont>0,20,false</TextFont>
        <TextAlign>4</TextAlign>
        <TextKey>Share</TextKey>
        <BackTextDetail>0,1,-1,-16777216,-16777216</BackTextDetail>
      </Button>
      <Picture Name="PicBand">
        <Position>0,0</Position>
        <Size>960,80</Size>
        <BackImageA>Map,band,0</BackImageA>
      </Picture>
      <ScrollPanel Name="ScrollPanel1">
        <Position>0,80</Position>
        <Size>960,560</Size>
        <Children>
          <Panel Name="Panel1">
            <Position>0,0</Position>
            <Size>%d,%d</Size>
            <Children>""" % (PANEL_W, PANEL_H)

FOOTER = """            </Children>
          </Panel>
        </Children>
      </ScrollPanel>
    </Children>
  </FixedWindow>
</Layout>"""

if __name__ == "__main__":
    main()
