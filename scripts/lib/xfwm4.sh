# shellcheck shell=bash
# Sourced by the checks that run xfwm4 as a family's Xfce desktop has it, with its
# focus-stealing prevention on and no compositing:
#   xfwm4_settings DIR   writes xfwm4's settings under DIR; a check points XDG_CONFIG_HOME at DIR
#                        before it starts the session bus, whose xfconfd reads them from there
xfwm4_settings() {
    mkdir -p "$1/xfce4/xfconf/xfce-perchannel-xml"
    cat >"$1/xfce4/xfconf/xfce-perchannel-xml/xfwm4.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfwm4" version="1.0">
  <property name="general" type="empty">
    <property name="prevent_focus_stealing" type="bool" value="true"/>
    <property name="use_compositing" type="bool" value="false"/>
  </property>
</channel>
XML
}
