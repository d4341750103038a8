# home_router_rules NS MODE: a home router's rules in namespace NS: the home's datagrams leave by
# "wan" under MODE ("masquerade", or "masquerade random,fully-random" for a router that maps every
# destination to a new port), and what comes in answering nothing sent out is dropped, as a home
# router's firewall does. Sourced by the tests that build homes behind routers.
home_router_rules() {
    ip netns exec "$1" sysctl -q net.ipv4.ip_forward=1
    ip netns exec "$1" nft -f - <<RULES
table ip home {
    chain postrouting {
        type nat hook postrouting priority 100;
        oifname "wan" $2
    }
    chain forward {
        type filter hook forward priority 0; policy drop;
        iifname "lan" accept
        ct state established,related accept
    }
    chain input {
        type filter hook input priority 0; policy drop;
        iifname "lan" accept
        ct state established,related accept
    }
}
RULES
}
