#!/usr/bin/env python3
"""Writes the fuzzing dictionaries fuzz/<harness>.dict: the element, attribute and key names each
reader knows (its string literals and the names in the seed corpus), and the format's own tokens.
Run it after fuzz/make-corpus.py when a format gains names."""
import glob
import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
def lits(files):
    out=set()
    for f in files:
        for m in re.finditer(r'"([A-Za-z_][A-Za-z0-9_ .]{0,40})"', open(os.path.join(ROOT,f)).read()):
            out.add(m.group(1))
    return out
def jsonkeys(files):
    out=set()
    def walk(v):
        if isinstance(v, dict):
            for k,x in v.items(): out.add(k); walk(x)
        elif isinstance(v, list):
            for x in v: walk(x)
    for f in files:
        t=open(os.path.join(ROOT,f),'rb').read()
        if t and t[0] < 8: t=t[1:]
        try: walk(json.loads(t))
        except Exception: pass
    return out
def xmlnames(files):
    out=set()
    for f in files:
        t=open(os.path.join(ROOT,f)).read()
        out |= set(re.findall(r'<([A-Za-z_][A-Za-z0-9_]*)', t))
        out |= set(re.findall(r'([A-Za-z_]+)="', t))
    return out
def dump(name, header, tokens):
    with open(os.path.join(ROOT,'fuzz',name+'.dict'),'w') as f:
        f.write('# '+header+'\n')
        for t in sorted(tokens):
            f.write('"%s"\n' % t.replace('\\','\\\\').replace('"','\\"'))
C='src/game/content/'
js = ['"{"','"}"','"["','"]"','":"','","','"true"','"false"','"null"','"1e309"','"-0"','"/*"','"*/"','"//"']
def jdict(name, header, srcs, corp):
    keys = {'"%s"' % k for k in (lits(srcs) | jsonkeys(corp))}
    with open(os.path.join(ROOT,'fuzz',name+'.dict'),'w') as f:
        f.write('# '+header+'\n')
        for t in sorted(keys): f.write('"%s"\n' % t.replace('\\','\\\\').replace('"','\\"'))
        for t in js: f.write(t+'\n')
jdict('levels','levels.json keys: the level, its zones, start, checkpoints, intro, race, chase and derby blocks',
      [C+f for f in ['LevelReader.cpp','CheckpointReader.cpp','IntroReader.cpp','RaceReader.cpp','ChaseReader.cpp','DerbyReader.cpp','FieldReader.cpp','ContentFile.cpp']],
      glob.glob('fuzz/corpus/levels/levels.json',root_dir=ROOT))
jdict('vehicles','vehicles.json keys',[C+'VehicleReader.cpp',C+'VehicleTuning.cpp',C+'FieldReader.cpp','src/garage/CarColors.cpp'],['fuzz/corpus/vehicles/vehicles.json'])
jdict('town','town.json keys: streets, blocks, parks, harbour, ramps, parked cars, cones, landmarks',[C+'TownReader.cpp',C+'FieldReader.cpp'],['fuzz/corpus/town/town.json'])
jdict('rewards','rewards.json keys',[C+'RewardsReader.cpp',C+'FieldReader.cpp'],['fuzz/corpus/rewards/rewards.json'])
jdict('settings_resources','keys of the JSON settings resources',[C+'SettingsCheck.cpp','src/frame/ZUNKGameplaySettings.cpp','src/frame/ZUNKSettings.cpp','src/frame/ProductInfo.cpp','src/menus/UIThemes.cpp','src/tutorial/TutorialTexts.cpp','src/frame/JsonRecordReader.cpp'],
      glob.glob('fuzz/corpus/settings_resources/*',root_dir=ROOT))
def xdict(name, header, srcs, corp):
    names = lits(srcs) | xmlnames(corp)
    with open(os.path.join(ROOT,'fuzz',name+'.dict'),'w') as f:
        f.write('# '+header+'\n')
        for t in sorted(names):
            if ' ' in t: continue
            f.write('"<%s>"\n"</%s>"\n"%s"\n' % (t,t,t))
        for t in ['<?xml version=\\"1.0\\" encoding=\\"utf-8\\"?>','<![CDATA[',']]>','<!--','-->','&amp;','&#x','Name=\\"','Value=\\"','/>']:
            f.write('"%s"\n' % t)
xdict('ad_settings','element, attribute and value names of the ad settings document',['src/ads/AdSettingsDocument.cpp','src/ads/AdvertisementHandler.cpp','src/ads/AdvertisementEvent.cpp'],glob.glob('fuzz/corpus/ad_settings/*',root_dir=ROOT))
xdict('brand_file','element names of the brand file',['src/ads/AdSettingsDocument.cpp'],['fuzz/corpus/brand_file/brands.xml'])
xdict('level_list','element names of the level list',['src/level/LevelContainer.cpp'],glob.glob('fuzz/corpus/level_list/*',root_dir=ROOT))
# scenario: commands and key names
toks = lits(['src/game/ScenarioScript.cpp','src/platform/services/Input.cpp'])
with open(os.path.join(ROOT,'fuzz','scenario.dict'),'w') as f:
    f.write('# scenario commands, their words and key names\n')
    for t in sorted(toks): f.write('"%s"\n' % t)
    for t in ['#','\\"','\\\\','\\x0a','\\xef\\xbb\\xbf','+3h','-0.5h','2026-01-02 03:04:05','1e308','nan','inf']:
        f.write('"%s"\n' % t)
with open(os.path.join(ROOT,'fuzz','png.dict'),'w') as f:
    f.write('# PNG signature and chunk names\n')
    f.write('"\\x89PNG\\x0d\\x0a\\x1a\\x0a"\n')
    for c in ['IHDR','PLTE','IDAT','IEND','tRNS','gAMA','cHRM','sRGB','iCCP','tEXt','zTXt','iTXt','bKGD','pHYs','sBIT','sPLT','hIST','tIME','eXIf','oFFs','pCAL','sCAL','sTER','acTL','fcTL']:
        f.write('"%s"\n' % c)
    f.write('"\\x00\\x00\\x00\\x0dIHDR"\n"\\x78\\x9c"\n"\\x78\\xda"\n"\\x7f\\xff\\xff\\xff"\n')
with open(os.path.join(ROOT,'fuzz','prefs.dict'),'w') as f:
    f.write('# SQLite file header, the store\'s table and keys\n')
    for t in ['SQLite format 3\\x00','prefs','key','kind','value','WITHOUT ROWID','CREATE TABLE','sqlite_schema','TotalCoins','\\x10\\x00','\\x01\\x01\\x00\\x40\\x20\\x20','\\x0d\\x00\\x00\\x00','\\x05\\x00\\x00\\x00','\\x0a\\x00\\x00\\x00','\\x02\\x00\\x00\\x00']:
        f.write('"%s"\n' % t)
