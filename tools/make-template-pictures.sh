#!/bin/sh
# Draws the pictures the shipped template pages use (resources/data/HTMLFiles/graphics).
# Needs ImageMagick (convert) at development time only; the pictures are committed.
set -eu
out="$(dirname "$0")/../resources/data/HTMLFiles/graphics"
mkdir -p "$out"
q="-quality 88"

# Home page: a bright banner with soft bubbles.
convert -size 560x110 gradient:'#2E86DE-#48C9B0' -rotate 0 \
  -fill 'rgba(255,255,255,0.25)' -draw 'circle 60,30 60,75' -draw 'circle 180,95 180,125' \
  -draw 'circle 470,20 470,60' -draw 'circle 520,90 520,110' -draw 'circle 330,55 330,70' \
  -fill 'rgba(255,255,255,0.6)' -draw 'roundrectangle 150,38 410,72 12,12' \
  -fill '#1B4F72' -draw 'circle 178,55 178,63' -draw 'circle 204,55 204,63' -draw 'circle 230,55 230,63' \
  $q "$out/welcome_banner.jpg"

# About me: a friendly portrait silhouette.
convert -size 180x220 gradient:'#FDEBD0-#F5B7B1' \
  -fill '#7B4B3A' -draw 'circle 90,82 90,122' \
  -fill '#5D6D7E' -draw 'ellipse 90,215 70,70 180,360' \
  -fill '#F6DDCC' -draw 'circle 90,86 90,120' \
  -fill '#3E2723' -draw 'circle 77,80 77,84' -draw 'circle 103,80 103,84' \
  -stroke '#A04000' -strokewidth 3 -fill none -draw 'arc 74,88 106,108 20,160' \
  $q "$out/portrait.jpg"

# Sunset landscape (home page, photo page).
convert -size 400x260 gradient:'#F39C12-#8E44AD' -flip \
  -fill '#FDEBD0' -draw 'circle 270,150 270,185' \
  -fill '#4A235A' -draw 'polygon 0,260 0,190 70,160 150,195 230,150 320,190 400,165 400,260' \
  -fill '#2C1338' -draw 'polygon 0,260 0,225 110,200 210,230 300,205 400,228 400,260' \
  $q "$out/sunset.jpg"

# Club: green hills and a winding path.
convert -size 520x120 gradient:'#D6EAF8-#AED6F1' \
  -fill '#58D68D' -draw 'ellipse 120,160 220,90 180,360' \
  -fill '#28B463' -draw 'ellipse 400,170 240,100 180,360' \
  -stroke '#F9E79F' -strokewidth 8 -fill none -draw 'bezier 60,120 160,80 300,110 430,70' \
  -stroke none -fill '#FFFFFF' -draw 'ellipse 420,28 40,12 0,360' -draw 'ellipse 450,22 30,10 0,360' \
  $q "$out/club_banner.jpg"

# Family news: a house in the sunshine.
convert -size 400x250 gradient:'#AED6F1-#EBF5FB' \
  -fill '#82E0AA' -draw 'rectangle 0,200 400,250' \
  -fill '#F7DC6F' -draw 'circle 340,50 340,80' \
  -fill '#EDBB99' -draw 'rectangle 120,120 280,210' \
  -fill '#C0392B' -draw 'polygon 105,125 200,60 295,125' \
  -fill '#6E2C00' -draw 'rectangle 185,160 215,210' \
  -fill '#D6EAF8' -draw 'rectangle 135,140 170,170' -draw 'rectangle 230,140 265,170' \
  $q "$out/family_house.jpg"

# Photo page: three small pictures.
convert -size 240x160 gradient:'#5DADE2-#D6EAF8' \
  -fill '#2874A6' -draw 'rectangle 0,95 240,125' \
  -fill '#F8C471' -draw 'rectangle 0,125 240,160' \
  -fill '#F4D03F' -draw 'circle 190,40 190,58' \
  $q "$out/beach.jpg"
convert -size 240x160 gradient:'#85C1E9-#EAF2F8' \
  -fill '#566573' -draw 'polygon 0,160 70,50 130,160' -draw 'polygon 80,160 160,35 240,160' \
  -fill '#FDFEFE' -draw 'polygon 58,70 70,50 82,70' -draw 'polygon 146,57 160,35 174,57' \
  -fill '#239B56' -draw 'rectangle 0,140 240,160' \
  $q "$out/mountains.jpg"
convert -size 240x160 xc:'#D5F5E3' \
  -fill '#27AE60' -draw 'rectangle 0,120 240,160' \
  -stroke '#1E8449' -strokewidth 3 -draw 'line 50,120 50,80' -draw 'line 120,125 120,70' -draw 'line 190,120 190,85' \
  -stroke none -fill '#E74C3C' -draw 'circle 50,70 50,88' -fill '#F1C40F' -draw 'circle 120,60 120,80' \
  -fill '#AF7AC5' -draw 'circle 190,75 190,92' -fill '#FFFFFF' -draw 'circle 50,70 50,75' \
  -draw 'circle 120,60 120,66' -draw 'circle 190,75 190,80' \
  $q "$out/flowers.jpg"

# Small business: a shop front awning.
convert -size 540x120 xc:'#FDF2E9' \
  -fill '#C0392B' -draw 'rectangle 0,0 60,45' -draw 'rectangle 120,0 180,45' -draw 'rectangle 240,0 300,45' \
  -draw 'rectangle 360,0 420,45' -draw 'rectangle 480,0 540,45' \
  -fill '#FFFFFF' -draw 'rectangle 60,0 120,45' -draw 'rectangle 180,0 240,45' -draw 'rectangle 300,0 360,45' \
  -draw 'rectangle 420,0 480,45' \
  -fill '#D35400' -draw 'ellipse 150,88 60,24 0,360' -fill '#E59866' -draw 'ellipse 150,84 50,17 0,360' \
  -fill '#A04000' -draw 'ellipse 300,90 45,22 0,360' -fill '#DC7633' -draw 'ellipse 300,86 36,15 0,360' \
  -fill '#CA6F1E' -draw 'ellipse 430,88 55,22 0,360' -fill '#F0B27A' -draw 'ellipse 430,84 45,15 0,360' \
  $q "$out/shop_banner.jpg"
